// Text tables dropped to make a bar chart, read as the chart reads them, with every cell's value.
#include "FuzzEnvironment.h"
#include "ObjectKinds/ChartTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzEnvironment::ensure();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto text = ChartTable::textFromBytes(bytes, nullptr);
    if (!text)
        return 0;
    const auto table = ChartTable::fromText(*text, nullptr);
    if (!table)
        return 0;
    for (int row = 0; row < table->rowCount(); ++row)
        for (int column = 0; column < table->columnCount(); ++column)
            ChartTable::valueOfCell(table->cell(row, column));
    table->text();
    return 0;
}
