#include "app/app_entry.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "core/database/app_db.h"
#include "core/setting/sp_utils.h"
#include "core/utils/task_utils.h"

namespace {

QCoro::Task<> openDatabaseAndShow(QPointer<QWidget> window)
{
    QString error;
    try {
        co_await AppDb::open();
    } catch (const DbError &e) {
        error = e.userMessage();
    }
    if (!window)
        co_return;
    if (!error.isEmpty()) {
        auto *label = new QLabel(window);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setText(error);
        auto *layout = new QVBoxLayout(window);
        layout->addWidget(label);
    }
    window->show();
}

} // namespace

void AppEntry::prepareApplication()
{
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setApplicationName(QString::fromLatin1(applicationId));
    QCoreApplication::setApplicationVersion(QStringLiteral(PLUMEO_VERSION));
}

void AppEntry::start(QWidget *window)
{
    SpUtils::init();
    window->setWindowTitle(QStringLiteral("墨舟"));
    window->setWindowFlag(Qt::FramelessWindowHint);
    window->resize(1050, 720);
    window->setMinimumSize(700, 400);
    TaskUtils::fireAndForget(openDatabaseAndShow(window), QStringLiteral("start"));
}
