/*
 * Assembles TrueType files in memory, big-endian throughout, with a small chained writer. The
 * table functions in the anonymous namespace emit fixed bytes that depend on one another: the
 * glyph count, the metrics and the glyph offsets must agree across them. sfnt() then puts a
 * directory in front of whatever tables it gets, and the two font functions differ only in the
 * tables they pass.
 */
#include "ttf_builder.h"

#include <QtEndian>

namespace {

class Writer
{
public:
    Writer &u16(quint16 v)
    {
        m_data.append(char(v >> 8)).append(char(v & 0xFF));
        return *this;
    }
    Writer &s16(qint16 v) { return u16(quint16(v)); }
    Writer &u32(quint32 v) { return u16(quint16(v >> 16)).u16(quint16(v & 0xFFFF)); }
    Writer &bytes(const QByteArray &b)
    {
        m_data.append(b);
        return *this;
    }
    Writer &zeros(int n)
    {
        m_data.append(QByteArray(n, '\0'));
        return *this;
    }
    QByteArray data() const { return m_data; }

private:
    QByteArray m_data;
};

// Sums the data as big-endian 32-bit words, wrapping on overflow, with the tail zero-filled: 00 00
// 00 01 02 gives 1 + 0x02000000 = 0x02000001.
quint32 checksum(const QByteArray &data)
{
    QByteArray d = data;
    while (d.size() % 4)
        d.append('\0');
    quint32 sum = 0;
    for (qsizetype i = 0; i < d.size(); i += 4)
        sum += qFromBigEndian<quint32>(d.constData() + i);
    return sum;
}

QByteArray head()
{
    Writer w;
    w.u32(0x00010000).u32(0x00010000).u32(0).u32(0x5F0F3CF5).u16(0x000B).u16(1000);
    w.zeros(16); // created, modified
    w.s16(0).s16(0).s16(500).s16(700).u16(0).u16(8).s16(2).s16(0).s16(0);
    return w.data();
}

QByteArray hhea()
{
    Writer w;
    w.u32(0x00010000).s16(800).s16(-200).s16(0).u16(500).s16(0).s16(0).s16(500).s16(1).s16(0).s16(0);
    // The closing 2 is the number of width entries; it must match the two pairs in hmtx() and the
    // two glyphs in maxp().
    w.zeros(8).s16(0).u16(2);
    return w.data();
}

QByteArray maxp()
{
    Writer w;
    w.u32(0x00010000).u16(2).u16(4).u16(1).u16(0).u16(0).u16(2);
    w.zeros(16);
    return w.data();
}

QByteArray os2()
{
    Writer w;
    w.u16(1).s16(500).u16(400).u16(5).u16(0);
    for (int i = 0; i < 10; ++i)
        w.s16(100);
    w.s16(0).zeros(10);                            // family class, panose
    w.u32(1).u32(0).u32(0).u32(0);                 // Basic Latin
    w.bytes("TEST").u16(0x40).u16(0x41).u16(0x41); // vendor, regular, first and last character
    w.s16(800).s16(-200).s16(0).u16(800).u16(200); // typo and win metrics
    w.u32(1).u32(0);                               // Latin 1 code page
    return w.data();
}

QByteArray cmap()
{
    Writer w;
    w.u16(0).u16(1).u16(3).u16(1).u32(12);
    // Format 4 with two segments: 'A' -> glyph 1, and the closing 0xFFFF.
    w.u16(4).u16(32).u16(0).u16(4).u16(4).u16(1).u16(0);
    // The delta is added modulo 65536: 0x41 + (1 - 0x41) = 1, and 0xFFFF + 1 wraps to glyph 0.
    w.u16(0x41).u16(0xFFFF).u16(0).u16(0x41).u16(0xFFFF).s16(1 - 0x41).s16(1).u16(0).u16(0);
    return w.data();
}

QByteArray glyf()
{
    Writer w;
    w.s16(1).s16(0).s16(0).s16(500).s16(700).u16(3).u16(0);
    w.bytes(QByteArray(4, char(0x01)));
    // Coordinates are deltas from the previous point: x runs 0, 500, 500, 0 and y runs 0, 0, 700,
    // 700.
    w.s16(0).s16(500).s16(0).s16(-500);
    w.s16(0).s16(0).s16(700).s16(0);
    w.zeros(2);
    return w.data();
}

QByteArray loca()
{
    Writer w;
    // Short offsets, as head() selects, are stored halved: glyph 0 is empty and glyph 1 spans
    // bytes 0 to 36, the full length of glyf(). Changing the outline means changing the 18.
    w.u16(0).u16(0).u16(18);
    return w.data();
}

QByteArray hmtx()
{
    Writer w;
    w.u16(500).s16(0).u16(500).s16(0);
    return w.data();
}

QByteArray post()
{
    Writer w;
    w.u32(0x00030000).u32(0).s16(-100).s16(50).u32(0).zeros(16);
    return w.data();
}

} // namespace

namespace TtfBuilder {

QByteArray utf16be(const QString &text)
{
    Writer w;
    for (const QChar c : text)
        w.u16(c.unicode());
    return w.data();
}

NameRecord windowsName(quint16 language, const QString &text, quint16 nameId)
{
    return NameRecord{3, 1, language, nameId, utf16be(text)};
}

NameRecord macName(const QString &text, quint16 nameId)
{
    return NameRecord{1, 0, 0, nameId, text.toLatin1()};
}

QByteArray nameTable(const QList<NameRecord> &records)
{
    Writer w;
    // Strings start after the 6-byte header and 12 bytes per record, so at 30 for two records.
    // Each record's own offset counts from there, and these fields hold 16 bits.
    const quint16 stringOffset = quint16(6 + 12 * records.size());
    w.u16(0).u16(quint16(records.size())).u16(stringOffset);
    QByteArray strings;
    for (const NameRecord &r : records) {
        w.u16(r.platform).u16(r.encoding).u16(r.language).u16(r.nameId);
        w.u16(quint16(r.bytes.size())).u16(quint16(strings.size()));
        strings.append(r.bytes);
    }
    w.bytes(strings);
    return w.data();
}

QByteArray sfnt(const QList<Table> &tables)
{
    Writer w;
    // Finds the largest power of two not above the table count for the search fields: ten tables
    // give 8 and 3, hence 128, 3 and 160 - 128 = 32.
    int power = 1;
    int log2 = 0;
    while (power * 2 <= tables.size()) {
        power *= 2;
        ++log2;
    }
    w.u32(0x00010000).u16(quint16(tables.size())).u16(quint16(power * 16)).u16(quint16(log2));
    w.u16(quint16(tables.size() * 16 - power * 16));
    quint32 offset = 12 + 16 * quint32(tables.size());
    QByteArray body;
    for (const Table &t : tables) {
        // The directory records the unpadded length, while the offset advances by the padded one.
        // The tag is written as it is, so it must be four bytes long.
        w.bytes(t.tag).u32(checksum(t.data)).u32(offset).u32(quint32(t.data.size()));
        QByteArray data = t.data;
        while (data.size() % 4)
            data.append('\0');
        body.append(data);
        offset += quint32(data.size());
    }
    return w.data() + body;
}

QByteArray nameOnlyFont(const QList<NameRecord> &records)
{
    return sfnt({{"head", head()}, {"name", nameTable(records)}});
}

QByteArray loadableFont(const QList<NameRecord> &records)
{
    // Listed in ascending byte order of the tags, capitals first, as the format wants; sfnt() does
    // not sort.
    return sfnt({
        {"OS/2", os2()},
        {"cmap", cmap()},
        {"glyf", glyf()},
        {"head", head()},
        {"hhea", hhea()},
        {"hmtx", hmtx()},
        {"loca", loca()},
        {"maxp", maxp()},
        {"name", nameTable(records)},
        {"post", post()},
    });
}

QByteArray padded(QByteArray data, qint64 size)
{
    Q_ASSERT(data.size() <= size);
    data.append(QByteArray(size - data.size(), '\0'));
    return data;
}

} // namespace TtfBuilder
