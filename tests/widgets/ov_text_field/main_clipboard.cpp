/*
 * Runs the clipboard tests, or, when started with --hold-clipboard and one more argument, hands
 * that argument to holdClipboard and runs no tests.
 */
#include <QApplication>
#include <QTest>

#include "test_ov_text_field_clipboard.h"
#include "widgets/kit_test_utils.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == QStringLiteral("--hold-clipboard"))
        return TestOvTextFieldClipboard::holdClipboard(args.at(2));
    KitTest::useFixedFont();
    TestOvTextFieldClipboard t;
    return QTest::qExec(&t, argc, argv);
}
