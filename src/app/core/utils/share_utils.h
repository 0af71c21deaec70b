#pragma once

#include <memory>

#include <QString>

#include <qcoro/qcorotask.h>

class ScreenshotSource;

// Handing text files and captured pictures to the system's share facility, and saving a captured picture to
// the photo library. Every outcome of the picture operations is reported by a toast.
class ShareUtils final
{
public:
    // Writes the text to <valid name>.txt directly in the temporary folder and shares that file.
    static QCoro::Task<> shareTxtFile(QString name, QString text);
    // Shares one file with the text "分享 - " and its file name.
    static QCoro::Task<> shareFile(QString path);
    // Captures the picture behind a loading dialog and shares it as a JPEG file in memory with the text "分享".
    static QCoro::Task<> shareScreenshot(std::shared_ptr<ScreenshotSource> source);
    // Captures the picture behind a loading dialog and asks the photo library to keep it at quality 90.
    static QCoro::Task<> saveScreenshot(std::shared_ptr<ScreenshotSource> source);

private:
    ShareUtils() = delete;
};
