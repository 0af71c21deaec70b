/*
 * Builds a transfer failure whose what() is the diagnostic detail, and chooses the user's text by
 * its kind.
 */
#include "core/http/http_error.h"

HttpError::HttpError(Kind kind, QString message, QString detail)
    : std::runtime_error(detail.toStdString())
    , m_kind(kind)
    , m_message(std::move(message))
    , m_detail(std::move(detail))
{ }

QString HttpError::userMessage() const
{
    // A message given with a socket failure is not shown.
    if (m_kind == Kind::Socket)
        return QStringLiteral("无法连接到服务器");
    if (m_kind == Kind::TooLarge && m_message.isEmpty())
        return QStringLiteral("数据返回错误");
    if (m_message.isEmpty())
        return QStringLiteral("网络请求错误");
    return m_message;
}
