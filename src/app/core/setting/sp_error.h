#pragma once

#include <stdexcept>

#include <QString>

// A preference that could not be written. It travels to whoever awaits the write; what() is for the log,
// userMessage() for the writer.
class SpError : public std::runtime_error
{
public:
    explicit SpError(const QString &detail)
        : std::runtime_error(detail.toStdString())
        , m_userMessage(QStringLiteral("设置保存失败：") + detail)
    { }

    QString userMessage() const { return m_userMessage; }

private:
    QString m_userMessage;
};
