/*
 * Asks the host for its fonts over one channel, built on first use, and turns the untyped answer
 * into a QStringList, throwing MethodChannelError when its shape is wrong.
 */
#include "core/utils/native_utils.h"

#include "platform/method_channel.h"

const MethodChannel &NativeUtils::channel()
{
    static const MethodChannel s_channel(QString::fromLatin1(channelName));
    return s_channel;
}

QCoro::Task<QStringList> NativeUtils::getMacFontList()
{
    const QVariant answer = co_await channel().invokeMethod(QString::fromLatin1(fontListMethod));
    const auto badAnswer = [] {
        return MethodChannelError(MethodChannelError::Kind::BadAnswer,
            QStringLiteral("%1 did not answer with a list of texts").arg(QString::fromLatin1(fontListMethod)));
    };
    if (answer.typeId() == QMetaType::QStringList)
        co_return answer.toStringList();
    // A generic list is accepted too, but only if each item is a text: one other item rejects the
    // whole answer rather than shortening it.
    if (answer.typeId() != QMetaType::QVariantList)
        throw badAnswer();
    QStringList families;
    const QVariantList items = answer.toList();
    for (const QVariant &item : items) {
        if (item.typeId() != QMetaType::QString)
            throw badAnswer();
        families.append(item.toString());
    }
    co_return families;
}

QCoro::Task<bool> NativeUtils::isGrantedAndroidStoragePermission()
{
    co_return true;
}
