/*
 * Builds a complete PNG in memory: the pixels become filtered rows, the rows one zlib stream, and
 * the stream a run of IDAT chunks between IHDR and IEND. appendChunk() frames each chunk with its
 * length and a checksum taken from a lookup table.
 */
#include "widgets/ov_screenshot/ov_png_encoder.h"

#include <array>

#include <QtEndian>

namespace {

const std::array<quint32, 256> &crcTable()
{
    // A function-local static is initialised once and thread-safely, so encoders on several
    // threads can share the table.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// Returns the running value without the final inversion; appendChunk() applies that.
quint32 crc32(const char *data, qsizetype size, quint32 crc = 0xFFFFFFFFu)
{
    const auto &table = crcTable();
    for (qsizetype i = 0; i < size; ++i)
        crc = table[(crc ^ quint8(data[i])) & 0xFF] ^ (crc >> 8);
    return crc;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char *type, const char *data, qsizetype size)
{
    appendBigEndian(out, quint32(size));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data, size);
    // The checksum covers the type and the data but not the length, which is why start is taken
    // after the length and 4 is added to the size.
    appendBigEndian(out, crc32(out.constData() + start, size + 4) ^ 0xFFFFFFFFu);
}

} // namespace

QByteArray OvPngEncoder::encodeRgb(const QImage &source, int compressionLevel)
{
    if (source.isNull())
        return QByteArray();
    // The step through RGBA8888 undoes premultiplied alpha before the alpha is dropped, so
    // translucent pixels keep their full colour values.
    const QImage image = source.format() == QImage::Format_RGB888
        ? source
        : source.convertToFormat(QImage::Format_RGBA8888).convertToFormat(QImage::Format_RGB888);
    const int width = image.width();
    const int height = image.height();
    const qsizetype rowBytes = qsizetype(width) * 3;

    // Each row: the filter type 1 (Sub), then every byte minus the byte of the pixel to its left.
    QByteArray filtered(height * (rowBytes + 1), Qt::Uninitialized);
    char *out = filtered.data();
    for (int y = 0; y < height; ++y) {
        const uchar *row = image.constScanLine(y);
        *out++ = 1;
        // The first pixel has no left neighbour and is stored as it is. The subtraction wraps
        // modulo 256: 10 after 250 is stored as 16.
        for (qsizetype i = 0; i < rowBytes; ++i)
            *out++ = char(i < 3 ? row[i] : uchar(row[i] - row[i - 3]));
    }
    // qCompress gives a zlib stream behind a 4-byte length of its own.
    const QByteArray compressed = qCompress(filtered, compressionLevel);
    if (compressed.size() <= 4)
        return QByteArray();

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append(char(8)); // bits per channel
    header.append(char(2)); // RGB
    header.append(char(0)); // deflate
    header.append(char(0)); // adaptive filtering
    header.append(char(0)); // not interlaced
    appendChunk(png, "IHDR", header.constData(), header.size());
    constexpr qsizetype chunkLimit = 1 << 24;
    // Starting at 4 skips the length qCompress puts in front. A stream of 40 MiB is split into
    // chunks of 16, 16 and 8 MiB.
    for (qsizetype at = 4; at < compressed.size(); at += chunkLimit)
        appendChunk(png, "IDAT", compressed.constData() + at, qMin(chunkLimit, compressed.size() - at));
    appendChunk(png, "IEND", nullptr, 0);
    return png;
}
