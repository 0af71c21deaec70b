/*
 * Keeps one book's phrase list in memory and mirrors it to the preference store as JSON text. Each
 * edit copies the list, changes it in place and passes the copy to save(), which hands the whole
 * new list, encoded, to storeOrRevert(). If the write throws, the copy is put back and the error
 * goes on to the caller.
 */
#include "core/setting/quick_words_setting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

#include "core/setting/sp_utils.h"

namespace {

// Takes its arguments by value and is no member, so it needs no QuickWordsSetting while the write
// is pending. The QPointer turns null if the list is destroyed in the meantime, and the revert is
// then skipped.
QCoro::Task<> storeOrRevert(QString key, QString text, QPointer<ObservableList<QString>> list, QStringList before)
{
    try {
        co_await SpUtils::putString(std::move(key), std::move(text));
    } catch (...) {
        if (list)
            list->assign(std::move(before));
        throw;
    }
}

} // namespace

QuickWordsSetting::QuickWordsSetting(const QString &bookId)
    : m_key(keyOf(bookId))
{
    m_value.assign(decode(SpUtils::getString(m_key, QStringLiteral("[]"))));
}

QCoro::Task<> QuickWordsSetting::add(QString text)
{
    QStringList before = m_value.value();
    m_value.append(std::move(text));
    return save(std::move(before));
}

QCoro::Task<> QuickWordsSetting::update(qsizetype index, QString text)
{
    if (index < 0 || index >= m_value.size())
        co_return;
    QStringList before = m_value.value();
    m_value.replace(index, std::move(text));
    co_await save(std::move(before));
}

QCoro::Task<> QuickWordsSetting::remove(qsizetype index)
{
    if (index < 0 || index >= m_value.size())
        co_return;
    QStringList before = m_value.value();
    m_value.removeAt(index);
    co_await save(std::move(before));
}

QCoro::Task<> QuickWordsSetting::move(qsizetype from, qsizetype to)
{
    // The largest allowed target, size - 1, is the end of the shortened list: with three phrases,
    // moving 0 to 2 makes the first one last.
    if (from < 0 || from >= m_value.size() || to < 0 || to >= m_value.size())
        co_return;
    QStringList before = m_value.value();
    m_value.move(from, to);
    co_await save(std::move(before));
}

QCoro::Task<> QuickWordsSetting::clear(QString bookId)
{
    return SpUtils::remove(keyOf(bookId));
}

QString QuickWordsSetting::encode(const QStringList &phrases)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(phrases)).toJson(QJsonDocument::Compact));
}

QStringList QuickWordsSetting::decode(const QString &stored)
{
    const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8());
    // Text that does not parse gives a null document, which is no array either and ends here.
    if (!doc.isArray())
        return {};
    QStringList phrases;
    for (const QJsonValue &v : doc.array()) {
        // One element of another type rejects the whole list: ["a", 1] gives no phrases, not just
        // "a".
        if (!v.isString())
            return {};
        phrases.append(v.toString());
    }
    return phrases;
}

QCoro::Task<> QuickWordsSetting::save(QStringList before)
{
    return storeOrRevert(
        m_key, encode(m_value.value()), QPointer<ObservableList<QString>>(&m_value), std::move(before));
}
