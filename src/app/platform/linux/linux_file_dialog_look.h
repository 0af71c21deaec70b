#pragma once

class QFileDialog;

// How the program's file dialogs look: Chinese words in their type column (the folder's kind too) and a size at
// which the name, size, type and date columns all show. Called on a new dialog before it opens.
class LinuxFileDialogLook final
{
public:
    static void prepare(QFileDialog *dialog);

private:
    LinuxFileDialogLook() = delete;
};
