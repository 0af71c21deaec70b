#pragma once

#include <QObject>

// Pastes of what another program copied, through the X server's clipboard: a second process of this program holds the
// copy, as a text editor beside ours would.
class TestOvTextFieldClipboard final : public QObject
{
    Q_OBJECT

public:
    // The other program: owns the clipboard with the bytes read from its input under `format` until it is killed.
    static int holdClipboard(const QString &format);

private slots:
    void anotherProgramsCopyKeepsItsFirstCharacter_data();
    void anotherProgramsCopyKeepsItsFirstCharacter();
};
