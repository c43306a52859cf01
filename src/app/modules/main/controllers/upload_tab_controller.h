#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

#include "app/core/base/base_controller.h"
#include "app/data/model/file_upload.h"
#include "app/data/model/request/upload_params.h"
#include "app/data/repository/file_repository.h"
#include "app/modules/main/controllers/upload_outcome.h"
#include "app/modules/main/controllers/upload_record_state.h"

namespace tandrel {

class BackoffClock;

// The upload list of one file tab, worked as a queue: every record not yet stored is presigned
// by the service, then posted to object storage. Passing failures are tried again after a
// growing wait while the queue goes on with the other records; without a network the queue
// pauses; final failures leave the record failed with its reason until the member retries it.
// The three tab controllers differ only in their list key and record type.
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
    // Whether the record at the position is the one the queue is posting right now.
    bool isInFlight(int position) const;
    // Whether the queue gave up on the record at the position (see its state's reason).
    bool hasFailed(int position) const;
    // Where the record at the position stands, as the list shows it.
    UploadRecordState state(int position) const;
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
    // The member's request: failed records are tried afresh and the queue works the list.
    void upload();
    // Tries one failed record afresh.
    void retry(int position);
    void updatePersent(qint64 sent, qint64 total);

    void onClose() override;

  signals:
    // The list, a status, a state or a flag changed.
    void changed();
    // A record's percentage rose.
    void progressChanged(int position);

  private:
    struct Backoff {
        int failedTries = 0;
        qint64 notBeforeMs = 0;
        QString reason;
    };

    void keepAside(const QString& key, Json items);
    bool isWork(const FileUpload& record) const;
    bool hasWork() const;
    // Starts the next try that is due, or waits for the network, a backoff or new work.
    void pump();
    QCoro::Task<void> attempt(quint64 uid);
    QCoro::Task<UploadOutcome> presign(quint64 uid);
    QCoro::Task<UploadOutcome> _handlePresignResponseSuccess(quint64 uid, PresignResponse response);
    QCoro::Task<UploadOutcome> fileUploadMultipart(quint64 uid, UploadParams params);
    void settle(quint64 uid, const UploadOutcome& outcome);
    void markStored(int position);
    void markFailed(int position, const QString& reason);
    void endRun();
    void reportActivity();

    QString listKey_;
    QString recordType_;
    std::shared_ptr<FileRepository> repository_;
    std::shared_ptr<BackoffClock> clock_;
    std::vector<FileUpload> files_;
    std::map<quint64, Backoff> backoff_;
    int uploadIndex_ = 0;
    bool isUploading_ = false;
    bool isUploaded_ = false;
    bool attempting_ = false;
    bool signedOut_ = false;
    // The queue should work the list: the member asked, or the list was left unfinished.
    bool wanted_ = false;
    // When the clock wakes the queue for its next due try; -1 when no wake-up is pending.
    qint64 wakeAtMs_ = -1;
    quint64 currentUid_ = 0;
};

}  // namespace tandrel
