#include "help/help_system.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <cstdio>

#include "controls/dialog_builder.h"
#include "controls/message_box.h"
#include "controls/qt_text.h"
#include "controls/window_placement.h"
#include "format.h"
#include "help/help_library.h"
#include "help/help_window.h"
#include "help_tables.h"
#include "help_texts.h"
#include "string_table.h"

namespace kalmir::gui {
namespace {

constexpr int kMainWindowHelp = 10000;
constexpr int kHelpErrorBox = 5000;
constexpr int kHelpStartBox = 1;
constexpr int kSubitemNotFound = 0x22F;

// The identifier a control or menu item carries in its object name (spin_640, menu_10021,
// pull_10020, list_10025), or 0.
int IdentifierOf(const QObject* o) {
    if (!o) return 0;
    const QString name = o->objectName();
    const qsizetype sep = name.lastIndexOf(QLatin1Char('_'));
    if (sep < 0) return 0;
    bool ok = false;
    const int id = name.mid(sep + 1).toInt(&ok);
    return ok ? id : 0;
}

// The identifier of the control that has the focus in `window`: the focus widget or the
// nearest of its parents that has one.
int FocusItem(QWidget* window) {
    QWidget* focus = window->focusWidget();
    if (!focus) focus = QApplication::focusWidget();
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (w->window() != window) break;
        if (const int id = IdentifierOf(w)) return id;
        if (w == window) break;
    }
    return 0;
}

bool IsF1(QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    return key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier;
}

bool IsMenu(const QWidget* w) {
    return qobject_cast<const QMenuBar*>(w) || qobject_cast<const QMenu*>(w);
}

void Diagnose(std::string_view format, const QString& a, const QString& b) {
    const std::string text = Format(format, a.toStdString(), b.toStdString());
    std::fprintf(stderr, "%s\n", text.c_str());
}

// Clears the help window's tie to a modal window once that window closes.
class ModalWatch : public QObject {
public:
    ModalWatch(QWidget* modal, QWidget* help) : QObject(modal), help_(help) {
        modal->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Hide) {
            if (help_ && help_->windowHandle()) help_->windowHandle()->setTransientParent(nullptr);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> help_;
};

}  // namespace

HelpSystem::HelpSystem(HelpRouter& router, std::unique_ptr<HelpLibrary> library, const QString& title)
    : router_(router), library_(std::move(library)), title_(title) {
    router_.SetHandler([this](const HelpRequest& r) { Handle(r); });
    // A message box asks for help under its own identifier.
    SetMessageHelp([this](int id, QWidget*) { Ask(id, id); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old && IsMenu(now) && !IsMenu(old)) beforeMenus_ = old;
    });
}

HelpSystem::~HelpSystem() {
    SetMessageHelp({});
    router_.SetHandler({});
}

void HelpSystem::Associate(QWidget* window, int helpWindow) {
    if (!window) return;
    // Windows that were closed for good (the chart and what-if windows, dialogs) are gone.
    std::erase_if(associations_, [](const Association& a) { return !a.object; });
    auto add = [&](QObject* o, bool menu) {
        if (Find(o)) return;
        associations_.push_back({o, helpWindow, menu});
        o->installEventFilter(this);
    };
    add(window, false);
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        add(main->menuBar(), true);
        for (QMenu* m : main->menuBar()->findChildren<QMenu*>()) add(m, true);
    }
}

const HelpSystem::Association* HelpSystem::Find(QObject* o) const {
    for (const Association& a : associations_)
        if (a.object == o) return &a;
    return nullptr;
}

void HelpSystem::Ask(int helpWindow, int item) {
    router_.SetActiveWindow(helpWindow, item);
    router_.Context(item);
}

bool HelpSystem::eventFilter(QObject* watched, QEvent* e) {
    if (!IsF1(e)) return false;
    const Association* a = Find(watched);
    if (!a) return false;
    if (a->menu) {
        // F1 on a menu item: the item's help; on a pull-down with no item chosen, the
        // pull-down's.
        int item = 0;
        if (auto* menu = qobject_cast<QMenu*>(watched)) {
            item = IdentifierOf(menu->activeAction());
            if (!item) item = IdentifierOf(menu->menuAction());
        } else if (auto* bar = qobject_cast<QMenuBar*>(watched)) {
            item = IdentifierOf(bar->activeAction());
        }
        if (!item) return false;
        LeaveMenus(watched);
        Ask(a->helpWindow, item);
        return true;
    }
    auto* window = qobject_cast<QWidget*>(watched);
    const int item = FocusItem(window);
    Ask(a->helpWindow, item ? item : a->helpWindow);
    return true;
}

void HelpSystem::Handle(const HelpRequest& r) {
    using K = HelpRequest::Kind;
    std::optional<int> panel;
    switch (r.kind) {
        case K::Context: panel = help::ContextPanel(r.window, r.item); break;
        case K::Panel: panel = r.item; break;
        case K::Extended: panel = help::ExtendedPanel(r.window); break;
        case K::Index:
            Window()->ShowIndex();
            Present();
            Window()->ShowIndex();  // the focus goes to the filter once the window shows
            return;
        case K::UsingHelp: Show(QStringLiteral("using")); return;
        case K::Dismiss:
            if (window_) window_->hide();
            return;
    }
    if (!panel && r.kind == K::Context) {
        const help::HelpWindow* w = help::FindHelpWindow(r.window);
        if (w && !w->reportsUnlistedItems) return;
    }
    if (!panel || !library_->Has(HelpLibrary::PanelName(*panel))) {
        Error();
        return;
    }
    Show(HelpLibrary::PanelName(*panel));
}

HelpWindow* HelpSystem::Window() {
    if (!window_) {
        window_ = std::make_unique<HelpWindow>(*library_, title_);
        connect(window_.get(), &HelpWindow::usingHelpRequested, this,
                [this] { Show(QStringLiteral("using")); });
        // The window help was last asked from stays the active one while the help window is
        // in front.
        connect(window_.get(), &HelpWindow::generalHelpRequested, this, [this] { router_.Extended(); });
        // Once the window is hidden.
        connect(window_.get(), &HelpWindow::closed, this,
                [this] { QTimer::singleShot(0, this, [this] { ReturnFromHelp(); }); });
    }
    return window_.get();
}

void HelpSystem::Show(const QString& name) {
    if (!library_->Has(name)) {
        Error();
        return;
    }
    Window()->ShowPanel(name);
    Present();
}

// Shows the help window where it can be read in full. While a modal window is open the help
// window becomes its companion, so that it can be read and used without closing that window.
void HelpSystem::Present() {
    HelpWindow* w = Window();
    if (QWidget* from = QApplication::activeWindow(); from && from != w) {
        returnWindow_ = from;
        returnFocus_ = from->focusWidget();
    }
    QWidget* modal = QApplication::activeModalWidget();
    w->winId();
    if (QWindow* handle = w->windowHandle()) {
        if (modal && modal != w && modal->windowHandle()) {
            handle->setTransientParent(modal->windowHandle());
            new ModalWatch(modal, w);
        } else {
            handle->setTransientParent(nullptr);
        }
    }
    if (!placed_) {
        const QWidget* near = QApplication::activeWindow();
        const QScreen* screen = near ? near->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            // The window keeps room for all its commands, so it may be wider than asked.
            w->resize(w->size().boundedTo(area.size() * 9 / 10).expandedTo(w->minimumSizeHint()));
            const QSize size = w->size();
            w->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
        }
    }
    w->show();
    if (!placed_) {
        KeepInsideScreen(w);
        placed_ = true;
    }
    w->raise();
    w->activateWindow();
}

// F1 on a menu item closes the menus, as choosing the item would, so that the keyboard is not
// left on a menu bar that shows nothing: the focus goes back to the control that had it before
// the menu bar took it.
void HelpSystem::LeaveMenus(QObject* menu) {
    while (QWidget* popup = QApplication::activePopupWidget())
        if (!popup->close()) break;
    QMenuBar* bar = nullptr;
    for (QObject* o = menu; o && !bar; o = o->parent()) bar = qobject_cast<QMenuBar*>(o);
    if (!bar || !bar->hasFocus()) return;
    QWidget* back = beforeMenus_;
    if (back && back->window() == bar->window() && back->isVisible() && back->isEnabled()) {
        back->setFocus(Qt::MenuBarFocusReason);
    } else {
        // The menu bar's own way out: it gives the focus back where it took it from.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &escape);
    }
}

void HelpSystem::ReturnFromHelp() {
    QWidget* w = returnWindow_;
    if (!w || !w->isVisible() || w->isMinimized()) return;
    w->raise();
    w->activateWindow();
    QWidget* focus = returnFocus_;
    if (focus && focus->window() == w && focus->isVisible() && focus->isEnabled() &&
        !qobject_cast<QMenuBar*>(focus))
        focus->setFocus(Qt::OtherFocusReason);
    ShowFocusMark(w);
}

void HelpSystem::Error() {
    DisplayHelpError(QApplication::activeWindow(), kSubitemNotFound);
}

std::unique_ptr<HelpSystem> InitializeIPF(HelpRouter& router, QWidget* frame, int helpTable,
                                          const QString& helpfile, const QString& helptitle) {
    const QString path = FindHelpLibrary(helpfile);
    if (path.isEmpty()) {
        Diagnose(help_text::kNotFound, helpfile, HelpLibraryFolders().join(QStringLiteral(", ")));
        MessageBox(nullptr, ToQString(LoadString(IDS_HELP_CANNOT_INITIALIZE)),
                   ToQString(LoadString(IDS_HELP_PRODUCT)), kHelpStartBox, MB_OK | MB_MOVEABLE);
        return nullptr;
    }
    QString why;
    std::unique_ptr<HelpLibrary> library = HelpLibrary::Open(path, &why);
    if (!library || helpTable != help::kHelpTable) {
        Diagnose(help_text::kNotALibrary, path, why);
        MessageBox(nullptr, ToQString(LoadString(IDS_HELP_TERMINATED)),
                   ToQString(LoadString(IDS_HELP_CREATION_ERROR)), kHelpStartBox, MB_OK | MB_MOVEABLE);
        return nullptr;
    }
    auto help = std::make_unique<HelpSystem>(router, std::move(library), helptitle);
    help->Associate(frame, kMainWindowHelp);
    return help;
}

void DisplayHelpError(QWidget* owner, int /*errorcode*/) {
    MessageBox(owner, ToQString(help_text::kErrorText), ToQString(help_text::kErrorTitle), kHelpErrorBox,
               MB_OK | MB_ICONEXCLAMATION | MB_MOVEABLE, true);
}

}  // namespace kalmir::gui
