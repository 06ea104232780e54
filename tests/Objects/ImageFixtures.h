#pragma once

// Small images made by the tests: a PNG of one colour, a PNG or a GIF whose header declares another
// size, and a PNG whose header reads but whose pixels do not decode.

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

// Every chunk whole but the compressed image data, garbled.
inline QByteArray pngWithGarbledData(const QSize& size)
{
    QByteArray data = pngOf(size);
    const qsizetype start = data.indexOf("IDAT") + 4;
    const qsizetype end = start + qFromBigEndian<qint32>(data.constData() + start - 8);
    for (qsizetype i = start; i < end; ++i)
        data[i] = static_cast<char>(data[i] ^ 0x55);
    return data;
}

// A GIF of a few dozen bytes whose screen and only image declare width x height: one colour, one LZW code
// then the end code, so decoding it allocates the whole declared size.
inline QByteArray gifDeclaring(quint16 width, quint16 height)
{
    QByteArray data("GIF89a");
    const auto appendSize = [&data](quint16 w, quint16 h) {
        char bytes[4];
        qToLittleEndian(w, bytes);
        qToLittleEndian(h, bytes + 2);
        data.append(bytes, 4);
    };
    appendSize(width, height);
    // A global table of two colours, red and black.
    data.append("\x80\x00\x00\xff\x00\x00\x00\x00\x00", 9);
    // The image descriptor: at the screen's corner, as large as the screen.
    data.append(',');
    data.append(QByteArray(4, '\0'));
    appendSize(width, height);
    data.append('\0');
    // Minimum code size 2: clear (4), colour 0, end (5), packed into one data sub-block.
    data.append("\x02\x02\x44\x01\x00\x3b", 6);
    return data;
}
