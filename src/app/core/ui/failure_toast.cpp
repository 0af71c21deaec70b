/*
 * Builds the writer's message for a failed action from a captured exception, and logs the
 * technical detail separately. Both readers rethrow the exception_ptr, since the type it holds is
 * found by catching it.
 */
#include "core/ui/failure_toast.h"

#include <QLoggingCategory>

#include "core/database/db_error.h"
#include "core/setting/sp_error.h"
#include "core/ui/ui_bridge.h"

namespace {

Q_LOGGING_CATEGORY(lcFailure, "plumeo.failure")

QString detailOf(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) { }
    return QStringLiteral("unknown error");
}

} // namespace

QString FailureToast::reasonOf(const std::exception_ptr &error)
{
    // A null error must skip the rethrow, which is undefined for it, and so ends in the general
    // reason, as does an exception of another type.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const DbError &e) {
        return e.userMessage();
    } catch (const SpError &e) {
        return e.userMessage();
    } catch (...) { }
    return QStringLiteral("操作未能完成");
}

QString FailureToast::textOf(const QString &failed, const std::exception_ptr &error)
{
    return failed + QStringLiteral("：") + reasonOf(error);
}

void FailureToast::show(const QString &failed, const std::exception_ptr &error)
{
    qCWarning(lcFailure).noquote() << failed << detailOf(error);
    UiBridge::toastLong(textOf(failed, error));
}
