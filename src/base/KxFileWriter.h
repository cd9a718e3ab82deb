#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <functional>
#include <memory>

// Every file the program writes goes through here: the content goes into a
// temporary file beside the target, which is renamed over the target only
// when all of it was written, so a full disk, a pulled stick or a folder
// without rights never leaves half a file, and the previous file stays as it
// was. A failure always comes with a reason a user can act on ("No space
// left on device", "Permission denied"), never as a bare false. The new
// file keeps the mode and, where the system allows, the owner of the file it
// replaces.
class CKxFileWriter
{
public:
    // Writes the file's content into the device. False when that failed; the
    // reason is then the one given in *pstrReason, else the device's own.
    using Content = std::function<bool(QIODevice& device, QString* pstrReason)>;
    // Puts a device of the caller's between the content and the temporary
    // file (the returned device must be open for writing and pass what it is
    // given on to the file; bytes it holds back, as bytesToWrite() counts
    // them, it passes on in waitForBytesWritten() before the file is put in
    // place). Tests make the disk fail this way, on a write or on that flush.
    using DeviceFilter = std::function<std::unique_ptr<QIODevice>(QIODevice& file)>;

    explicit CKxFileWriter(const QString& strPath);
    virtual ~CKxFileWriter();
    CKxFileWriter(const CKxFileWriter&) = delete;
    CKxFileWriter& operator=(const CKxFileWriter&) = delete;

    void SetDeviceFilter(DeviceFilter filter) { m_filter = std::move(filter); }

    bool Write(const QByteArray& bytes);
    bool Write(const Content& content);

    // Why the last Write failed; empty after a success.
    const QString& Reason() const { return m_strReason; }
    const QString& Path() const { return m_strPath; }

    // Why this user may not write strPath: the file's own rights, or the
    // folder named as the folder (a save puts a new file in its place, so
    // the folder must take one). Empty when nothing stands in the way.
    static QString WhyNotWritable(const QString& strPath);

    // The usual case in one call: *pstrReason (when given) says why it failed.
    static bool WriteFile(const QString& strPath, const QByteArray& bytes,
                          QString* pstrReason = nullptr);

private:
    QString m_strPath;
    DeviceFilter m_filter;
    QString m_strReason;
};
