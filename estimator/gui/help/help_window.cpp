/*
 * Builds the help window: a toolbar, a side pane with an index tab and a search tab, and a browser
 * that shows one library panel at a time. Toolbar commands, list entries and links lead to
 * ShowPanel, which turns a panel name into a library address and gives it to the browser. The
 * browser's source and history are the record of where the reader is, so the current panel is
 * derived from them and not stored. General help and help on using help leave as signals, as does
 * the closing of the window, and HelpSystem answers them.
 */
#include "help/help_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "controls/dialog_builder.h"
#include "controls/qt_text.h"
#include "format.h"
#include "help/help_library.h"
#include "help_tables.h"
#include "help_texts.h"

namespace kalmir::gui {
namespace {

// Both lists keep the panel name of an entry under this role, so one handler, OpenItem, serves
// index entries and search hits alike.
constexpr int kNameRole = Qt::UserRole;

// A toolbar command that names its keys in its tip, so that keyboard users learn them. Its
// button shows the command's letter ("~"), which works with Alt as on any button.
QAction* Command(QWidget* owner, const char* objectName, std::string_view text, const QKeySequence& key) {
    auto* a = new QAction(MnemonicText(text), owner);
    a->setObjectName(QString::fromLatin1(objectName));
    a->setIconText(MnemonicText(text));
    QString plain = MnemonicText(text);
    plain.remove(QLatin1Char('&'));
    QStringList keys;
    // A command given an empty key is reached by its letter alone, and its tip then names just
    // that.
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        keys << key.toString(QKeySequence::NativeText);
    }
    // For a text such as "&Back" with Alt+Left the tip reads "Back (Alt+Left, Alt+B)", in the
    // platform's own key names. A text without a marked letter gives an empty sequence, which is
    // left out; with no keys at all the tip is the plain text without brackets.
    const QKeySequence mnemonic = QKeySequence::mnemonic(MnemonicText(text));
    if (!mnemonic.isEmpty()) keys << mnemonic.toString(QKeySequence::NativeText);
    a->setToolTip(keys.isEmpty()
                      ? plain
                      : plain + QStringLiteral(" (") + keys.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // The window itself carries the action, so the shortcut does not hang on the toolbar button.
    owner->addAction(a);
    return a;
}

// A text field under its label, which names it for a screen reader.
QLineEdit* LabelledField(QWidget* parent, const char* objectName, std::string_view label,
                         QVBoxLayout* layout) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(objectName));
    auto* l = new QLabel(MnemonicText(label), parent);
    // The buddy makes the label's letter with Alt move the focus to the field.
    l->setBuddy(field);
    QString name = MnemonicText(label);
    name.remove(QLatin1Char('&'));
    name.remove(QLatin1Char(':'));
    field->setAccessibleName(name);
    layout->addWidget(l);
    layout->addWidget(field);
    return field;
}

}  // namespace

// The library is held by reference and must outlive the window. HelpSystem ensures this by
// declaring its library before its window, so that the window is destroyed first.
HelpWindow::HelpWindow(const HelpLibrary& library, const QString& title) : library_(library) {
    setObjectName(QStringLiteral("help_window"));
    setWindowTitle(title);
    // HelpSystem owns the window through a unique_ptr and shows it again after a close; deletion
    // on close would leave that pointer dangling.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto* tools = addToolBar(ToQString(help_text::kToolBar));
    tools->setObjectName(QStringLiteral("help_toolbar"));
    tools->setMovable(false);
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    back_ = Command(this, "help_back", help_text::kBack, QKeySequence(Qt::ALT | Qt::Key_Left));
    forward_ = Command(this, "help_forward", help_text::kForward, QKeySequence(Qt::ALT | Qt::Key_Right));
    QAction* index = Command(this, "help_index", help_text::kIndex, QKeySequence(Qt::CTRL | Qt::Key_I));
    QAction* search = Command(this, "help_search", help_text::kSearch, QKeySequence(Qt::CTRL | Qt::Key_F));
    QAction* general = Command(this, "help_general", help_text::kGeneralHelp, {});
    QAction* contents = Command(this, "help_contents", help_text::kContents, {});
    QAction* keys = Command(this, "help_keys", help_text::kKeys, {});
    QAction* usingHelp = Command(this, "help_using", help_text::kUsingHelp, QKeySequence(Qt::Key_F1));
    QAction* close = Command(this, "help_close", help_text::kClose, {});
    // The commands are in the Tab order too, so that a keyboard user can find them.
    for (QAction* a : {back_, forward_, index, search, general, contents, keys, usingHelp, close}) {
        tools->addAction(a);
        // The toolbar creates the button when the action is added, so it can be looked up only
        // after addAction.
        if (QWidget* button = tools->widgetForAction(a)) {
            button->setFocusPolicy(Qt::TabFocus);
            button->setAccessibleName(a->iconText().remove(QLatin1Char('&')));
        }
    }
    // Every command keeps its button, so that its letter works: the window is never narrower
    // than the toolbar. The toolbar's button for commands that do not fit (which it then never
    // shows) still needs a name to be announced by.
    tools->setMinimumWidth(tools->sizeHint().width());
    if (auto* more = tools->findChild<QWidget*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(ToQString(help_text::kMoreCommands));
    // There is no history yet. The browser's backwardAvailable and forwardAvailable signals,
    // connected below, switch these two from here on.
    back_->setEnabled(false);
    forward_->setEnabled(false);

    auto* split = new QSplitter(this);
    split->setObjectName(QStringLiteral("help_split"));
    side_ = new QTabWidget(split);
    side_->setObjectName(QStringLiteral("help_side"));
    // The tab widget passes its focus on to its tabs, and so is announced as focused too.
    side_->setAccessibleName(ToQString(help_text::kSidePages));

    auto* indexPage = new QWidget(side_);
    auto* indexLayout = new QVBoxLayout(indexPage);
    indexFilter_ = LabelledField(indexPage, "help_index_filter", help_text::kIndexFilter, indexLayout);
    indexList_ = new QListWidget(indexPage);
    indexList_->setObjectName(QStringLiteral("help_index_list"));
    indexList_->setAccessibleName(ToQString(help_text::kIndexList));
    indexLayout->addWidget(indexList_);
    for (const HelpLibrary::IndexEntry& e : library_.index()) {
        auto* item = new QListWidgetItem(e.term, indexList_);
        item->setData(kNameRole, e.name);
        // The tip tells which panel a term leads to when the term does not already say so. Case is
        // ignored: the term "print" for a panel titled "Print" gets no tip.
        if (e.term.compare(library_.Title(e.name), Qt::CaseInsensitive) != 0)
            item->setToolTip(library_.Title(e.name));
    }
    // The index is tab 0 and the search page, added later, is tab 1. ShowIndex and ShowSearch
    // select them by these numbers, so the order must not change.
    side_->addTab(indexPage, ToQString(help_text::kIndexPage));

    auto* searchPage = new QWidget(side_);
    auto* searchLayout = new QVBoxLayout(searchPage);
    searchField_ = LabelledField(searchPage, "help_search_field", help_text::kSearchFor, searchLayout);
    auto* find = new QPushButton(MnemonicText(help_text::kSearchButton), searchPage);
    find->setObjectName(QStringLiteral("help_search_button"));
    searchLayout->addWidget(find);
    searchStatus_ = new QLabel(searchPage);
    searchStatus_->setObjectName(QStringLiteral("help_search_status"));
    searchStatus_->setWordWrap(true);
    searchLayout->addWidget(searchStatus_);
    searchResults_ = new QListWidget(searchPage);
    searchResults_->setObjectName(QStringLiteral("help_search_results"));
    searchResults_->setAccessibleName(ToQString(help_text::kSearchResults));
    searchLayout->addWidget(searchResults_);
    side_->addTab(searchPage, ToQString(help_text::kSearchPage));

    browser_ = new QTextBrowser(split);
    browser_->setObjectName(QStringLiteral("help_browser"));
    // Links lead to panels of the library only; anything else a page might name is not opened.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    browser_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // A default style sheet applies only to HTML set after it, so it has to be in place before the
    // first panel is loaded.
    browser_->document()->setDefaultStyleSheet(library_.StyleSheet());
    browser_->setAccessibleName(ToQString(help_text::kPanel));
    split->addWidget(side_);
    split->addWidget(browser_);
    // The window opens with the panel in the focus: a screen reader reads it, Tab goes on to
    // its links.
    browser_->setFocus();
    // When the window is widened, the panel takes three parts of the extra width for each one the
    // side pane takes.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    setCentralWidget(split);

    // Room for a panel's formulas on one or two lines, and for the index entries beside it.
    const QFontMetrics fm(font());
    // With an "x" 7 pixels wide the side pane gets 238 and the panel 672, a window of 910. A line
    // height of 16 gives a height of 640; at 12 the product is 480 and the floor of 560 applies.
    const int side = fm.horizontalAdvance(QLatin1Char('x')) * 34;
    const int panel = fm.horizontalAdvance(QLatin1Char('x')) * 96;
    resize(side + panel, std::max(fm.height() * 40, 560));
    side_->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('x')) * 20);
    split->setSizes({side, panel});

    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    // Back and Forward change the page without passing through ShowPanel, so the accessible name
    // is refreshed from the signal.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] { SourceChanged(); });
    // A relative link is resolved against the page that holds it. NameOf gives an empty name for
    // an address outside the library, and the click then does nothing.
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        const QString name = library_.NameOf(browser_->source().resolved(link));
        if (!name.isEmpty()) ShowPanel(name);
    });
    connect(index, &QAction::triggered, this, &HelpWindow::ShowIndex);
    connect(search, &QAction::triggered, this, &HelpWindow::ShowSearch);
    connect(contents, &QAction::triggered, this,
            [this] { ShowPanel(HelpLibrary::PanelName(help::kGettingStartedPanel)); });
    connect(keys, &QAction::triggered, this,
            [this] { ShowPanel(HelpLibrary::PanelName(help::kKeysHelpPanel)); });
    // The window does not know which program window help was asked from, so general help goes out
    // as a signal; HelpSystem passes it to the router, which keeps that window.
    connect(general, &QAction::triggered, this, &HelpWindow::generalHelpRequested);
    connect(usingHelp, &QAction::triggered, this, &HelpWindow::usingHelpRequested);
    connect(close, &QAction::triggered, this, &QWidget::close);
    connect(indexFilter_, &QLineEdit::textChanged, this, &HelpWindow::FilterIndex);
    // FilterIndex makes the first match current, so typing part of a term and pressing Enter opens
    // it without leaving the field.
    connect(indexFilter_, &QLineEdit::returnPressed, this, [this] {
        if (QListWidgetItem* item = indexList_->currentItem()) OpenItem(item);
    });
    connect(indexList_, &QListWidget::itemActivated, this, &HelpWindow::OpenItem);
    connect(searchField_, &QLineEdit::returnPressed, this, [this] { Search(searchField_->text()); });
    connect(find, &QPushButton::clicked, this, [this] { Search(searchField_->text()); });
    connect(searchResults_, &QListWidget::itemActivated, this, &HelpWindow::OpenItem);
}

// The name is not checked here; HelpSystem::Show and OpenItem ask the library first. A panel
// already on show is not set again, which keeps the reader's scroll position.
void HelpWindow::ShowPanel(const QString& name) {
    const QUrl url = library_.Url(name);
    if (browser_->source() != url) browser_->setSource(url);
    SourceChanged();
}

void HelpWindow::ShowIndex() {
    ShowPanel(QStringLiteral("index"));
    // The tab comes to the front before the focus is set, because a field on a hidden page cannot
    // take it.
    side_->setCurrentIndex(0);
    indexFilter_->setFocus(Qt::ShortcutFocusReason);
    indexFilter_->selectAll();
}

// The panel in the browser and the results of an earlier search stay as they are. The old words
// are selected, so typing replaces them.
void HelpWindow::ShowSearch() {
    side_->setCurrentIndex(1);
    searchField_->setFocus(Qt::ShortcutFocusReason);
    searchField_->selectAll();
}

// Clearing the list deletes its old items. The hits are appended in the order the library ranks
// them, so the panel with the most mentions is on top.
void HelpWindow::Search(const QString& words) {
    searchResults_->clear();
    const QList<HelpLibrary::Hit> hits = library_.Search(words);
    for (const HelpLibrary::Hit& h : hits) {
        auto* item = new QListWidgetItem(h.title, searchResults_);
        item->setData(kNameRole, h.name);
    }
    if (hits.isEmpty())
        searchStatus_->setText(ToQString(help_text::kSearchNone));
    else if (hits.size() == 1)
        searchStatus_->setText(ToQString(help_text::kSearchOne));
    else
        searchStatus_->setText(ToQString(Format(help_text::kSearchCount, static_cast<int>(hits.size()))));
    // The best hit becomes current but is not opened; that takes an activation of the item.
    if (!hits.isEmpty()) searchResults_->setCurrentRow(0);
}

QString HelpWindow::currentPanel() const {
    return library_.NameOf(browser_->source());
}

// Entries are hidden, not removed, so the index keeps its order and a shorter filter brings them
// back. The text may stand anywhere in a term: "put" finds "Input". An empty filter matches every
// term and makes the first entry current.
void HelpWindow::FilterIndex(const QString& text) {
    QListWidgetItem* first = nullptr;
    for (int i = 0; i < indexList_->count(); ++i) {
        QListWidgetItem* item = indexList_->item(i);
        const bool match = item->text().contains(text, Qt::CaseInsensitive);
        item->setHidden(!match);
        if (match && !first) first = item;
    }
    if (first) indexList_->setCurrentItem(first);
}

void HelpWindow::OpenItem(QListWidgetItem* item) {
    if (!item) return;
    const QString name = item->data(kNameRole).toString();
    // An entry that names a panel the library does not have is ignored, and the current page
    // stays.
    if (library_.Has(name)) ShowPanel(name);
}

// The browser's name is the title of the panel it shows, so that a screen reader says which
// panel it reads; the window title keeps the help window's name.
void HelpWindow::SourceChanged() {
    const QString name = currentPanel();
    const QString title = library_.Title(name);
    // Without a title, as before the first panel is loaded, the browser falls back to its general
    // name.
    browser_->setAccessibleName(title.isEmpty() ? ToQString(help_text::kPanel) : title);
}

void HelpWindow::keyPressEvent(QKeyEvent* e) {
    // Escape counts only without modifiers. It takes the same way out as the Close command, so
    // closed is emitted here too.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

// The base class decides first, and closed is emitted only for an accepted close. The window is
// still visible at that moment, which is why HelpSystem defers its return to the program window.
// Hiding the window, as a Dismiss request does, does not come through here.
void HelpWindow::closeEvent(QCloseEvent* e) {
    QMainWindow::closeEvent(e);
    if (e->isAccepted()) emit closed();
}

}  // namespace kalmir::gui
