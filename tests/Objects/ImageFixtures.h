#pragma once

// Small images made by the tests: a PNG of one colour, and a PNG whose header declares another size.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QtEndian>

#include <cstdint>

inline QByteArray pngOf(const QSize& size, QColor colour = Qt::red)
{
    QImage image(size, QImage::Format_RGBA8888);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

inline quint32 pngCrc(const char* bytes, int length)
{
    quint32 crc = 0xffffffffu;
    for (int i = 0; i < length; ++i) {
        crc ^= static_cast<unsigned char>(bytes[i]);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// A valid header declaring width x height over the data of a 1 x 1 image, so only the size is wrong.
inline QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray data = pngOf(QSize(1, 1));
    // Signature (8), IHDR length (4), then "IHDR" and 13 bytes of header, then their CRC.
    qToBigEndian(width, data.data() + 16);
    qToBigEndian(height, data.data() + 20);
    qToBigEndian(pngCrc(data.constData() + 12, 17), data.data() + 29);
    return data;
}
