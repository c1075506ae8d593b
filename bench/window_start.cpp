// Times a desktop program from its start to each window it shows, the way a user sees them:
// a window counts once the window manager has made it the active window. Each window but the
// last is answered with keys (sent to that window) as a user would answer it, and the time
// from the keys to the next window is counted; the time the answer took is not. At the last
// window the program's resident memory is read after it has settled, and the program is ended.
//
//   window_start [--settle MS] [--keys 'KEY ...']... -- PROGRAM [ARGUMENT...]
//
// KEY is Return, space, Tab, Down, Up or a lower-case letter; one --keys for each window that
// is answered. Prints one line a window, "window N MS TITLE" (MS since the start or the last
// answer), then "total MS" (their sum) and "rss_kib KIB". Needs a window manager that sets
// _NET_ACTIVE_WINDOW (openbox does).

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> r(
        xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    const auto cookie = xcb_get_property(c, 0, w, property, type, 0, 1024);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> r(
        xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (!r) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
}

xcb_window_t ActiveWindow(xcb_connection_t* c, xcb_window_t root, xcb_atom_t active) {
    const std::string v = Property(c, root, active, XCB_ATOM_WINDOW);
    xcb_window_t w = 0;
    if (v.size() >= sizeof w) std::memcpy(&w, v.data(), sizeof w);
    return w;
}

std::uint32_t KeySym(const std::string& name) {
    if (name == "Return") return 0xff0d;
    if (name == "space") return 0x20;
    if (name == "Tab") return 0xff09;
    if (name == "Down") return 0xff54;
    if (name == "Up") return 0xff52;
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return static_cast<unsigned char>(name[0]);
    return 0;
}

// The key code that gives `keysym` without modifiers, 0 if none does.
xcb_keycode_t KeyCode(xcb_connection_t* c, std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto cookie = xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count));
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> r(
        xcb_get_keyboard_mapping_reply(c, cookie, nullptr), &std::free);
    if (!r) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r.get());
    for (int k = 0; k < count; ++k)
        if (syms[k * r->keysyms_per_keycode] == keysym)
            return static_cast<xcb_keycode_t>(setup->min_keycode + k);
    return 0;
}

void SendKey(xcb_connection_t* c, xcb_window_t root, xcb_window_t w, xcb_keycode_t code) {
    for (const std::uint8_t type : {XCB_KEY_PRESS, XCB_KEY_RELEASE}) {
        xcb_key_press_event_t e{};
        e.response_type = type;
        e.detail = code;
        e.time = XCB_CURRENT_TIME;
        e.root = root;
        e.event = w;
        e.child = XCB_NONE;
        e.same_screen = 1;
        xcb_send_event(c, 0, w, type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                       reinterpret_cast<const char*>(&e));
    }
    xcb_flush(c);
}

long ResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: window_start [--settle MS] [--keys 'KEY ...']... -- PROGRAM [ARGUMENT...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int settle = 1000;
    std::vector<std::vector<std::string>> answers;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "--settle") == 0 && i + 1 < argc) {
            settle = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--keys") == 0 && i + 1 < argc) {
            std::istringstream words(argv[++i]);
            answers.emplace_back();
            for (std::string w; words >> w;) answers.back().push_back(w);
        } else {
            return Usage();
        }
    }
    if (i + 1 >= argc) return Usage();
    char** command = argv + i + 1;

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "window_start: no display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t active = Atom(c, "_NET_ACTIVE_WINDOW"), name = Atom(c, "_NET_WM_NAME"),
                     utf8 = Atom(c, "UTF8_STRING");
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    std::vector<std::vector<xcb_keycode_t>> codes;
    for (const auto& keys : answers) {
        codes.emplace_back();
        for (const std::string& k : keys) {
            const xcb_keycode_t code = KeyCode(c, KeySym(k));
            if (code == 0) {
                std::fprintf(stderr, "window_start: unknown key %s\n", k.c_str());
                return 2;
            }
            codes.back().push_back(code);
        }
    }

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        std::perror(command[0]);
        _exit(127);
    }
    Clock::time_point mark = start;
    double total = 0;
    std::size_t windows = 0;
    // Only changes after the start count (a new window may get the number of a window of a
    // program that has ended).
    xcb_window_t last = XCB_NONE;
    const Clock::time_point deadline = start + std::chrono::seconds(60);
    int status = 1;
    while (Clock::now() < deadline) {
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        ::poll(&p, 1, 100);
        if (::waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "window_start: %s ended before its last window\n", command[0]);
            return 1;
        }
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const bool changed = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                 reinterpret_cast<xcb_property_notify_event_t*>(e)->atom == active;
            std::free(e);
            if (!changed) continue;
            const Clock::time_point now = Clock::now();
            const xcb_window_t w = ActiveWindow(c, root, active);
            if (w == 0 || w == last) continue;
            last = w;
            const double ms = Milliseconds(mark, now);
            total += ms;
            std::printf("window %zu %.2f %s\n", windows + 1, ms, Property(c, w, name, utf8).c_str());
            if (windows < codes.size()) {
                for (const xcb_keycode_t code : codes[windows]) SendKey(c, root, w, code);
                mark = Clock::now();
                ++windows;
                continue;
            }
            std::printf("total %.2f\n", total);
            ::usleep(static_cast<useconds_t>(settle) * 1000);
            std::printf("rss_kib %ld\n", ResidentKib(child));
            std::fflush(stdout);
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            xcb_disconnect(c);
            return 0;
        }
    }
    std::fprintf(stderr, "window_start: no last window within 60 s\n");
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return 1;
}
