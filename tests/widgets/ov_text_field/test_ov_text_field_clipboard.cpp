#include "test_ov_text_field_clipboard.h"

#include <cstdio>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>

#include "widgets/ov_text_field/ov_plain_text_edit.h"
#include "widgets/ov_text_field/ov_text_editing_controller.h"
#include "widgets/ov_text_field/ov_text_field.h"

int TestOvTextFieldClipboard::holdClipboard(const QString &format, const QByteArray &hex)
{
    auto *copied = new QMimeData;
    copied->setData(format, QByteArray::fromHex(hex));
    QGuiApplication::clipboard()->setMimeData(copied);
    std::puts("ready");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

void TestOvTextFieldClipboard::anotherProgramsCopyKeepsItsFirstCharacter_data()
{
    QTest::addColumn<QString>("copied");
    const QString mark = QString(QChar(0xFEFF));
    for (const QString &copied : {mark + QStringLiteral(",!"), mark + mark + QStringLiteral("雪"),
             QStringLiteral("雪") + mark + QStringLiteral("夜")}) {
        QTest::addRow("%d", int(copied.size())) << copied;
    }
}

// A U+FEFF at the start of another program's copy, offered as UTF-8 text as most programs offer it, is a character of
// the text like any other: the paste keeps it, where Qt's reading of the copied bytes would take it for a byte-order
// mark and drop it.
void TestOvTextFieldClipboard::anotherProgramsCopyKeepsItsFirstCharacter()
{
    QFETCH(QString, copied);
    QProcess other;
    other.start(QCoreApplication::applicationFilePath(),
        {QStringLiteral("--hold-clipboard"), QStringLiteral("text/plain;charset=utf-8"),
            QString::fromLatin1(copied.toUtf8().toHex())});
    QVERIFY(other.waitForReadyRead(20000));
    QCOMPARE(other.readLine().trimmed(), QByteArray("ready"));
    // Until the X server tells of the new owner.
    QTRY_VERIFY(!QGuiApplication::clipboard()->ownsClipboard() && !QGuiApplication::clipboard()->text().isEmpty());

    QWidget window;
    OvTextEditingController controller;
    auto *field = new OvTextField(&controller, &window);
    (new QVBoxLayout(&window))->addWidget(field);
    window.resize(320, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    field->edit()->setFocus();
    QTest::keyClick(field->edit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(controller.text(), copied);
    QCOMPARE(field->edit()->toPlainText(), copied);
    other.kill();
    other.waitForFinished();
    QTRY_VERIFY(QGuiApplication::clipboard()->text().isEmpty());
}
