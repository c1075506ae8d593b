// Builds the pages of the help library from the panel sources:
//
//   kalmir_help_build SOURCE_DIR OUTPUT_DIR
//
// SOURCE_DIR holds panels/<name>.html and style.css. OUTPUT_DIR receives one page per panel,
// the help index page, the panel table (panels.tsv: name and title), the index table
// (index.tsv: term and panel), the style sheet and KALMIR.qrc, from which rcc makes the
// resource file. Every problem of a source is reported as file:line: message and fails the
// build.
//
//   kalmir_help_build --seal RESOURCE_FILE LIBRARY
//
// writes LIBRARY (KALMIR.hlp): the resource file with its seal, its size and checksum, which
// the program checks before it registers the library (library_seal.h).

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "atomic_file.h"
#include "library_seal.h"
#include "panel_source.h"

namespace fs = std::filesystem;
using namespace kalmir::help;

namespace {

constexpr std::string_view kIndexName = "index";
constexpr std::string_view kIndexTitle = "Help index";

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return static_cast<bool>(in) || in.eof();
}

// Writes the file only when its content changes, so that rcc runs only when it must.
bool WriteFile(const fs::path& path, const std::string& content) {
    std::string old;
    if (ReadFile(path, old) && old == content) return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

bool ValidName(const std::string& name) {
    if (name == "using") return true;
    return !name.empty() && std::all_of(name.begin(), name.end(),
                                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

struct IndexEntry {
    std::string term;
    std::string name;
    std::string title;
    std::string label;  // what the index page and the index list show
};

// A term that leads to several panels says which one each entry is, so that no two entries
// of the index read alike, on the page or in the list a screen reader reads out.
void LabelEntries(std::vector<IndexEntry>& entries) {
    std::map<std::string, int> uses;
    for (const IndexEntry& e : entries) ++uses[Lower(e.term)];
    for (IndexEntry& e : entries) {
        e.label = e.term;
        if (uses[Lower(e.term)] > 1 && Lower(e.term) != Lower(e.title)) e.label += " \u2014 " + e.title;
    }
}

std::string IndexPage(const std::vector<IndexEntry>& entries) {
    std::string body =
        "<p>Every subject of the help, in alphabetical order. Choose an entry to see its panel.</p>\n";
    char letter = 0;
    for (const IndexEntry& e : entries) {
        const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(e.term[0])));
        if (first != letter) {
            if (letter) body += "</p>\n";
            letter = first;
            body += "<h2>" + EscapeHtml(std::string(1, letter)) + "</h2>\n<p>";
        } else {
            body += "<br/>";
        }
        body += "<a href=\"" + e.name + ".html\">" + EscapeHtml(e.label) + "</a>";
    }
    if (letter) body += "</p>\n";
    return PanelPage(std::string(kIndexTitle), body);
}

int SealLibrary(const fs::path& resources, const fs::path& library) {
    std::string content;
    if (!ReadFile(resources, content)) {
        std::cerr << resources.string() << ": cannot be read\n";
        return 1;
    }
    const std::vector<std::uint8_t> sealed =
        Sealed(std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
    if (const kalmir::FileResult written = kalmir::WriteFileAtomically(library.string(), sealed); !written) {
        std::cerr << written.message << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "--seal") return SealLibrary(argv[2], argv[3]);
    if (argc != 3) {
        std::cerr << "usage: kalmir_help_build SOURCE_DIR OUTPUT_DIR\n"
                     "       kalmir_help_build --seal RESOURCE_FILE LIBRARY\n";
        return 2;
    }
    const fs::path source = argv[1], output = argv[2];
    std::vector<SourceError> errors;
    std::vector<PanelSource> panels;

    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(source / "panels", ec))
        if (entry.is_regular_file() && entry.path().extension() == ".html") files.push_back(entry.path());
    if (ec) {
        std::cerr << (source / "panels").string() << ": " << ec.message() << "\n";
        return 1;
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) {
        const std::string name = f.stem().string();
        if (!ValidName(name)) {
            errors.push_back(
                {f.string(), 1, "a panel source is named for its panel identifier or \"using\""});
            continue;
        }
        std::string text;
        if (!ReadFile(f, text)) {
            errors.push_back({f.string(), 1, "cannot be read"});
            continue;
        }
        panels.push_back(ParsePanel(name, f.string(), text, errors));
    }

    std::set<std::string> names{std::string(kIndexName)};
    for (const PanelSource& p : panels) names.insert(p.name);

    fs::create_directories(output, ec);
    std::vector<std::string> resources;
    std::string panelTable;
    std::vector<IndexEntry> index;
    for (const PanelSource& p : panels) {
        const std::string title = RenderTitle(p, errors);
        const std::string body = RenderBody(p, errors);
        for (std::size_t i = 0; i < p.links.size(); ++i) {
            const std::string& link = p.links[i];
            const std::string target = link.substr(0, link.find('#'));
            if (target.empty()) continue;
            const bool page = target.size() > 5 && target.compare(target.size() - 5, 5, ".html") == 0;
            if (!page || !names.count(target.substr(0, target.size() - 5)))
                errors.push_back(
                    {p.file, p.linkLines[i], "link to \"" + link + "\", which is no panel of the library"});
        }
        if (title.find('\t') != std::string::npos || title.find('\n') != std::string::npos)
            errors.push_back({p.file, 1, "the title holds a tab or a line end"});
        const std::string file = p.name + ".html";
        if (!WriteFile(output / file, PanelPage(EscapeHtml(title), body)))
            errors.push_back({(output / file).string(), 0, "cannot be written"});
        resources.push_back(file);
        panelTable += p.name + "\t" + title + "\n";
        if (const auto alike = AlikeIndexEntries(title, p.indexTerms))
            errors.push_back({p.file, 1,
                              "the index entries \"" + alike->first + "\" and \"" + alike->second +
                                  "\" lead to this panel under the same words; keep one"});
        // A panel is listed under its title and its own terms, each once.
        std::set<std::string> terms{Lower(title)};
        index.push_back({title, p.name, title, {}});
        for (const std::string& term : p.indexTerms)
            if (terms.insert(Lower(term)).second) index.push_back({term, p.name, title, {}});
    }

    std::stable_sort(index.begin(), index.end(),
                     [](const IndexEntry& a, const IndexEntry& b) { return Lower(a.term) < Lower(b.term); });
    LabelEntries(index);
    std::string indexTable;
    std::set<std::string> labels;
    for (const IndexEntry& e : index) {
        if (!labels.insert(Lower(e.label)).second)
            errors.push_back({(source / "panels" / (e.name + ".html")).string(), 1,
                              "the index has two entries \"" + e.label + "\"; give the panel another title"});
        indexTable += e.label + "\t" + e.name + "\n";
    }
    panelTable += std::string(kIndexName) + "\t" + std::string(kIndexTitle) + "\n";

    std::string style;
    if (!ReadFile(source / "style.css", style))
        errors.push_back({(source / "style.css").string(), 0, "cannot be read"});

    const std::pair<std::string, std::string> extra[] = {
        {std::string(kIndexName) + ".html", IndexPage(index)},
        {"panels.tsv", panelTable},
        {"index.tsv", indexTable},
        {"style.css", style},
    };
    for (const auto& [file, content] : extra) {
        if (!WriteFile(output / file, content))
            errors.push_back({(output / file).string(), 0, "cannot be written"});
        resources.push_back(file);
    }

    std::string qrc = "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const std::string& r : resources) qrc += "  <file>" + r + "</file>\n";
    qrc += "</qresource>\n</RCC>\n";
    // Written every time: rcc learns from this file's time that a page changed.
    {
        std::ofstream out(output / "KALMIR.qrc", std::ios::binary | std::ios::trunc);
        out << qrc;
        if (!out) errors.push_back({(output / "KALMIR.qrc").string(), 0, "cannot be written"});
    }

    for (const SourceError& e : errors) std::cerr << e.file << ":" << e.line << ": " << e.message << "\n";
    return errors.empty() ? 0 : 1;
}
