#pragma once

#include "draw_history.h"
#include "figure_table.h"

#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QVBoxLayout;
class Shell;

// The window of one answer of the main menu's "Answers", in ordinary widgets: its inputs at the
// top, the honest note of what the figures mean in plain view, a sortable table of the figures,
// and "Copy Table", "Save as CSV..." and "Close" below. Every cell reads as `tallgrass-cli
// analyze ... --format csv` writes it (figure_text.h); Ctrl+C copies the table as tab-separated
// text and "Save as CSV..." writes it as that CSV, each in the order shown (the companion's until
// a column header is clicked). A top-level window, resizable, its size kept for the next time
// when it closes (window_sizes.h, under its object name). It reads the session's history each time
// it computes, so that it follows a merge or an undo.
class AnswerWindow : public QWidget {
public:
    AnswerWindow(Shell& shell, QWidget* parent, const QString& name, const QString& title,
        const QString& note);
    ~AnswerWindow() override;

    // The table shown, in the companion's order.
    const FigureTable& table() const { return m_table; }
    // The table in the order shown, as CSV and as tab-separated text.
    QString ShownCsv() const;
    QString ShownTsv() const;
    // The text said instead of a table (bad input), or empty.
    QString problem() const;
    QTableView& tableView() const { return *m_view; }

    // Copies ShownTsv() to the clipboard.
    void CopyTable() const;
    // Writes ShownCsv() to `path` through the checked writer; empty when written, else why not.
    QString SaveCsvTo(const QString& path) const;

    // Computes anew from the inputs and the session's history.
    virtual void Recompute() = 0;

protected:
    // Where a subclass puts its inputs, above the note.
    QVBoxLayout& inputs() const { return *m_inputs; }
    // The place below the table for what a subclass shows beside it.
    QVBoxLayout& below() const { return *m_below; }
    // The file name "Save as CSV..." offers, without its folder.
    virtual QString CsvFileName() const;
    // Whether the figures come from the history, so that the window computes anew when it
    // comes to the front after the history changed; a wheel comes from its inputs alone.
    virtual bool FollowsHistory() const { return true; }
    Shell& shell() const { return m_shell; }
    const DrawHistory& history() const;

    // Shows `table`, in its own order; the problem text goes.
    void ShowTable(FigureTable table);
    // Says `text` instead of a table, which empties.
    void ShowProblem(const QString& text);
    // A button of the row at the bottom, before "Copy Table".
    QPushButton* AddButton(const QString& caption);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ChooseCsvFile();
    // Keeps the size for the next time when it changed; empty, or why it could not be kept.
    QString KeepSize();

    Shell& m_shell;
    QVBoxLayout* m_inputs;
    QVBoxLayout* m_below;
    QLabel* m_problem;
    QStandardItemModel* m_model;
    QSortFilterProxyModel* m_sorted;
    QTableView* m_view;
    QHBoxLayout* m_buttons;
    FigureTable m_table;
    QSize m_keptSize;
    // The history the table was computed from.
    std::optional<DrawHistory> m_shownHistory;
};

// A FigureTable shown in the widgets: its cells as the companion writes them, sorted by value (a
// missing value first, then numbers, then texts). For the answer windows and their tests.
void FillFigureModel(QStandardItemModel& model, const FigureTable& table);
