#pragma once

#include <qcoro/qcorotask.h>

// "导入作品 - ov格式": confirming opens the file chooser of the backup import, which goes on by itself.
class ImportBookDialog final
{
public:
    // Completes when the dialog closed; the import it starts is not awaited.
    static QCoro::Task<> show();

private:
    ImportBookDialog() = delete;
};
