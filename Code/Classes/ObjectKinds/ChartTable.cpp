/*
 * Turns tab-separated text into rows of cells, edits them and joins them back into text. Bytes go
 * through textFromBytes and then fromText, which enforces the size limits and makes the rows
 * equally wide; cell access relies on that width, so insertRow and setCell preserve it. Rows get
 * their ids while being parsed and keep them when others leave, so an id has to be turned into a
 * current position with rowOfId before it is used as an index.
 */
#include "ObjectKinds/ChartTable.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

std::optional<QString> ChartTable::textFromBytes(const QByteArray& bytes, QString* error)
{
    if (bytes.size() > kMaxBytes) {
        if (error)
            *error = QStringLiteral("the table is larger than %1 bytes").arg(kMaxBytes);
        return std::nullopt;
    }
    // Stateless makes a multi-byte character cut off at the end of the data count as an error
    // instead of waiting for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.contains(QChar(0))) {
        if (error)
            *error = QStringLiteral("the file is not a UTF-8 text");
        return std::nullopt;
    }
    return text;
}

std::optional<ChartTable> ChartTable::fromText(const QString& text, QString* error)
{
    // CR LF comes first in the pattern, otherwise a Windows line end would match twice and leave
    // an empty row between every two rows.
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // UTF-8 never decodes to more UTF-16 units than it has bytes, so text from textFromBytes
    // always passes; the check matters for text from elsewhere.
    if (text.size() > kMaxBytes)
        return fail(QStringLiteral("the table is longer than %1 characters").arg(kMaxBytes));
    QStringList lines = text.split(lineEnds);
    // A line end closes its row: the one after the last row starts none.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() > kMaxRows)
        return fail(QStringLiteral("the table has more than %1 rows").arg(kMaxRows));
    ChartTable table;
    for (const QString& line : std::as_const(lines)) {
        QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.size() > kMaxColumns)
            return fail(QStringLiteral("a row has more than %1 cells").arg(kMaxColumns));
        for (QString& cell : cells)
            cell.truncate(kMaxCellLength);
        table.mColumns = std::max(table.mColumns, static_cast<int>(cells.size()));
        // The id is the row's position at parse time: 0 for the title row, 1 for the first bar.
        table.mRows.push_back({static_cast<int>(table.mRows.size()), cells});
    }
    // Too small a table is not a failure: the caller gets an empty table and no error text, so it
    // has to test isEmpty as well.
    if (table.mRows.size() < 2 || table.mColumns < 2)
        return ChartTable();
    // Padding waits until all rows are read, because only then is the widest one known.
    for (Row& row : table.mRows)
        while (row.cells.size() < table.mColumns)
            row.cells.append(QString());
    return table;
}

float ChartTable::valueOfCell(const QString& cell)
{
    // The pattern is anchored at the start only, so trailing text is ignored: "12.5 kg" gives
    // 12.5, "1,234" gives 1 and "n/a" gives 0.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(cell);
    if (!match.hasMatch())
        return 0.0f;
    const float value = match.captured(0).trimmed().toFloat();
    // A number too large for a float, such as "1e99", converts to infinity and counts as 0.
    return std::isfinite(value) ? value : 0.0f;
}

bool ChartTable::contains(int row, int column) const
{
    return row >= 0 && row < rowCount() && column >= 0 && column < mColumns;
}

QString ChartTable::cell(int row, int column) const
{
    return contains(row, column) ? mRows[static_cast<std::size_t>(row)].cells.at(column) : QString();
}

QString ChartTable::cellTextOf(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("\r\n|[\t\r\n]"));
    // The cut comes before the replacement, so a CR LF counts as two characters towards the limit
    // although it ends up as one space.
    QString cell = text.left(kMaxCellLength);
    return cell.replace(separators, QStringLiteral(" "));
}

bool ChartTable::setCell(int row, int column, const QString& text)
{
    if (!contains(row, column))
        return false;
    mRows[static_cast<std::size_t>(row)].cells[column] = cellTextOf(text);
    return true;
}

int ChartTable::rowOfId(int id) const
{
    const auto found =
        std::find_if(mRows.begin(), mRows.end(), [id](const Row& row) { return row.id == id; });
    return found == mRows.end() ? -1 : static_cast<int>(found - mRows.begin());
}

void ChartTable::removeRowWithId(int id)
{
    // The column count stays as it was, even when the widest row goes; the remaining rows are
    // already padded to it.
    std::erase_if(mRows, [id](const Row& row) { return row.id == id; });
}

std::optional<std::pair<int, ChartTable::Row>> ChartTable::takeRowWithId(int id)
{
    const int position = rowOfId(id);
    if (position < 0)
        return std::nullopt;
    Row row = std::move(mRows[static_cast<std::size_t>(position)]);
    mRows.erase(mRows.begin() + position);
    return std::pair{position, std::move(row)};
}

void ChartTable::insertRow(int position, Row row)
{
    // Row 0 is the title row; a bar row never goes before it.
    const int at = std::clamp(position, std::min(1, rowCount()), rowCount());
    // Restores the common width for a row that is shorter than the table, since cell() indexes
    // without looking at the row's own length.
    while (row.cells.size() < mColumns)
        row.cells.append(QString());
    mRows.insert(mRows.begin() + at, std::move(row));
}

bool ChartTable::adoptCellsOf(const ChartTable& other)
{
    // Cells are matched by position and not by id, which is why both dimensions must agree before
    // anything is copied.
    if (other.rowCount() != rowCount() || other.columnCount() != mColumns)
        return false;
    for (std::size_t row = 0; row < mRows.size(); ++row)
        mRows[row].cells = other.mRows[row].cells;
    return true;
}

QString ChartTable::text() const
{
    QStringList lines;
    for (const Row& row : mRows)
        lines.append(row.cells.join(QLatin1Char('\t')));
    // CR stands between rows and not after the last one; fromText splits on it again, but numbers
    // the ids afresh from 0.
    return lines.join(QLatin1Char('\r'));
}
