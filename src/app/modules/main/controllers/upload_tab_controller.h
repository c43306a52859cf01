#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/core/base/base_controller.h"
#include "app/data/model/file_upload.h"
#include "app/data/model/request/upload_params.h"
#include "app/data/repository/file_repository.h"

namespace tandrel {

// The upload list of one file tab and its upload run: each record not yet stored is presigned
// by the service, then posted to object storage. The three tab controllers differ only in their
// list key and record type.
class UploadTabController : public BaseController {
    Q_OBJECT
    Q_PROPERTY(int uploadIndex READ uploadIndex NOTIFY changed)
    Q_PROPERTY(bool isUploading READ isUploading NOTIFY changed)
    Q_PROPERTY(bool isUploaded READ isUploaded NOTIFY changed)
  public:
    UploadTabController(QString listKey, QString recordType, QObject* parent = nullptr);
    ~UploadTabController() override;

    const QString& listKey() const { return listKey_; }
    const QString& recordType() const { return recordType_; }
    const std::vector<FileUpload>& files() const { return files_; }
    int uploadIndex() const { return uploadIndex_; }
    bool isUploading() const { return isUploading_; }
    bool isUploaded() const { return isUploaded_; }
    // Whether the record at the position is the one the run is posting right now.
    bool isInFlight(int position) const;
    // Whether the record at the position is the one whose upload failed in the last run; it
    // stays so until a new run starts.
    bool hasFailed(int position) const;
    // What the share panel sends, in list order.
    QStringList filenames() const;
    QStringList keys() const;
    // Where the record with that uid is now, or -1.
    int positionOf(quint64 uid) const;

    void setFile(const QString& path, const QString& displayName, const QString& tempId);
    void saveToStorage(const QString& key);
    void loadStorage(const QString& key);
    // Where the parts of a stored list that could not be read are kept (a JSON array).
    static QString unreadableKey(const QString& key);
    void remove(int position);
    void clearFile();
    // Every record's uid, in list order: what a share sends when it starts.
    std::vector<quint64> uids() const;
    // Takes out the records that were shared; records added while the share ran stay. An
    // emptied list is cleared as by clearFile.
    void removeSent(const std::vector<quint64>& sent);
    void upload();
    void updatePersent(qint64 sent, qint64 total);

    void onClose() override;

  signals:
    // The list, a status or a flag changed.
    void changed();
    // A record's percentage rose.
    void progressChanged(int position);

  private:
    enum class Step { advanced, ended, stopped };

    void keepAside(const QString& key, Json items);

    QCoro::Task<void> walk();
    QCoro::Task<Step> presign(int position);
    QCoro::Task<Step> _handlePresignResponseSuccess(PresignResponse response);
    QCoro::Task<Step> fileUploadMultipart(UploadParams params);
    void endRun();
    void stopRun(quint64 uid, const QString& filename, const QString& reason = {});

    QString listKey_;
    QString recordType_;
    std::shared_ptr<FileRepository> repository_;
    std::vector<FileUpload> files_;
    int uploadIndex_ = 0;
    bool isUploading_ = false;
    bool isUploaded_ = false;
    // The walk is a chain of awaits; a second request while it runs only asks it to look again.
    bool walking_ = false;
    bool rescan_ = false;
    quint64 currentUid_ = 0;
    quint64 failedUid_ = 0;
};

}  // namespace tandrel
