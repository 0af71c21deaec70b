#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Builds TrueType bytes for tests: just a table directory and a name table for the name reader, or a small
// complete font (one square glyph for "A") that the text engine accepts.
namespace TtfBuilder {

struct NameRecord
{
    quint16 platform = 3;
    quint16 encoding = 1;
    quint16 language = 1033;
    quint16 nameId = 1;
    QByteArray bytes;
};

QByteArray utf16be(const QString &text);
// A Windows-platform (3, 1) record holding text as UTF-16.
NameRecord windowsName(quint16 language, const QString &text, quint16 nameId = 1);
// A Macintosh-platform (1, 0, language 0) record holding text as Latin-1.
NameRecord macName(const QString &text, quint16 nameId = 1);

QByteArray nameTable(const QList<NameRecord> &records);

struct Table
{
    QByteArray tag;
    QByteArray data;
};
// The table directory followed by the tables, each padded to four bytes, in the given order.
QByteArray sfnt(const QList<Table> &tables);

// A font whose only interesting table is the name table, placed after another table.
QByteArray nameOnlyFont(const QList<NameRecord> &records);
// A complete font the text engine can register.
QByteArray loadableFont(const QList<NameRecord> &records);

// Pads data with zero bytes to the given size.
QByteArray padded(QByteArray data, qint64 size);

} // namespace TtfBuilder
