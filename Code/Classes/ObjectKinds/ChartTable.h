#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// The table of a bar chart, read from a text table: rows end with CR, LF or CR LF, cells are separated by
// tabs. Row 0 holds the title (cell 0) and the captions of the values; every further row is a bar: its label,
// then its values. The widest row sets the column count and shorter rows are padded with empty cells. Each
// row keeps an id of its own for as long as the table lives, so that a bar deleted on the way never makes a
// later edit land on another row.
class ChartTable
{
public:
    // Text tables are typed or exported by hand; anything beyond these is refused as not being one.
    static constexpr qsizetype kMaxBytes = 1024 * 1024;
    static constexpr int kMaxRows = 1000;
    static constexpr int kMaxColumns = 200;
    static constexpr int kMaxCellLength = 1000;

    struct Row
    {
        int id = 0;
        QStringList cells;
    };

    // The file's bytes as UTF-8 text; none, with the reason, for anything else.
    static std::optional<QString> textFromBytes(const QByteArray& bytes, QString* error);
    // The table of the text; none, with the reason, when the text breaks a bound. A text of fewer than 2 rows
    // or 2 columns gives an empty table.
    static std::optional<ChartTable> fromText(const QString& text, QString* error);
    // The value of a cell: the number it starts with, 0 when it starts with none.
    static float valueOfCell(const QString& cell);

    bool isEmpty() const { return mRows.empty(); }
    int rowCount() const { return static_cast<int>(mRows.size()); }
    int columnCount() const { return mColumns; }
    int barCount() const { return std::max(rowCount() - 1, 0); }
    int valueCount() const { return std::max(mColumns - 1, 0); }
    const std::vector<Row>& rows() const { return mRows; }

    // The cell's text; empty outside the table.
    QString cell(int row, int column) const;
    bool contains(int row, int column) const;
    // A text as a cell holds it: the tabs and line ends that would split it in the stored table become
    // spaces, a line end of CR LF one space; cut to the longest cell.
    static QString cellTextOf(const QString& text);
    // Changes a cell inside the table to cellTextOf(text); answers false outside it.
    bool setCell(int row, int column, const QString& text);
    // The position of the row with the id now, or -1.
    int rowOfId(int id) const;
    void removeRowWithId(int id);
    // Takes the row out, answering it and where it stood; none for an unknown id.
    std::optional<std::pair<int, Row>> takeRowWithId(int id);
    // Puts a row taken out back at a position (clamped to the bar rows).
    void insertRow(int position, Row row);
    // Takes the cells of a table of the same shape, each row keeping its id; false (and nothing changed)
    // for another shape.
    bool adoptCellsOf(const ChartTable& other);
    // The text of the table, rows joined by CR as documents store it.
    QString text() const;

private:
    std::vector<Row> mRows;
    int mColumns = 0;
};
