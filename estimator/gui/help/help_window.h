#pragma once
// The help window "Help for KALMIR": the panel in a browser that follows the links between
// panels, Back and Forward through the panels seen, the help index with a filter, a search
// over the text of every panel, and the general help of the window help was asked from.
// Everything works from the keyboard: Tab moves through the commands, the index, the search
// and the links of the panel, Enter follows a link, every command has an Alt letter, Alt+Left
// and Alt+Right go back and forward, Ctrl+I and Ctrl+F go to the index and the search field,
// F1 shows help on using help and Escape closes the window. A screen
// reader reads the panel as the text of the browser, whose name is the panel's title.

#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTextBrowser;

namespace kalmir::gui {

class HelpLibrary;

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    HelpWindow(const HelpLibrary& library, const QString& title);

    // Shows panel `name` of the library (which must have it).
    void ShowPanel(const QString& name);
    // The index page, with the focus in the index filter.
    void ShowIndex();
    // The search page, with the focus in the search field.
    void ShowSearch();
    // Runs a search and lists what it finds.
    void Search(const QString& words);

    QString currentPanel() const;
    QTextBrowser* browser() const { return browser_; }
    QLineEdit* indexFilter() const { return indexFilter_; }
    QListWidget* indexList() const { return indexList_; }
    QLineEdit* searchField() const { return searchField_; }
    QListWidget* searchResults() const { return searchResults_; }
    QLabel* searchStatus() const { return searchStatus_; }
    QAction* backAction() const { return back_; }
    QAction* forwardAction() const { return forward_; }

signals:
    // F1 in the help window: help on using help.
    void usingHelpRequested();
    // General help: the extended help of the window help was asked from.
    void generalHelpRequested();
    // The user closed the window (Escape, Close or the window's own close button).
    void closed();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FilterIndex(const QString& text);
    void OpenItem(QListWidgetItem* item);
    void SourceChanged();

    const HelpLibrary& library_;
    QTextBrowser* browser_ = nullptr;
    QTabWidget* side_ = nullptr;
    QLineEdit* indexFilter_ = nullptr;
    QListWidget* indexList_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QListWidget* searchResults_ = nullptr;
    QLabel* searchStatus_ = nullptr;
    QAction* back_ = nullptr;
    QAction* forward_ = nullptr;
};

}  // namespace kalmir::gui
