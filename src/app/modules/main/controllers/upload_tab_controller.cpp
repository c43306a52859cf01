#include "app/modules/main/controllers/upload_tab_controller.h"

#include <QFileInfo>
#include <QPointer>

#include "app/bindings/data_layer.h"
#include "app/core/utils/connection.h"
#include "app/data/model/upload_list_text.h"
#include "app/data/remote/file_storage_client.h"
#include "platform/notices.h"
#include "platform/storage_box.h"

namespace tandrel {

UploadTabController::UploadTabController(QString listKey, QString recordType, QObject* parent)
    : BaseController(parent),
      listKey_(std::move(listKey)),
      recordType_(std::move(recordType)),
      repository_(findDataLayer<FileRepository>("FileRepository")) {
    loadStorage(listKey_);
}

UploadTabController::~UploadTabController() = default;

bool UploadTabController::isInFlight(int position) const {
    return walking_ && currentUid_ != 0 && position >= 0 && position < int(files_.size()) &&
           files_[position].uid == currentUid_;
}

bool UploadTabController::hasFailed(int position) const {
    return failedUid_ != 0 && position >= 0 && position < int(files_.size()) &&
           files_[position].uid == failedUid_;
}

QStringList UploadTabController::filenames() const {
    QStringList names;
    for (const auto& record : files_) {
        names << record.filenames;
    }
    return names;
}

QStringList UploadTabController::keys() const {
    QStringList result;
    for (const auto& record : files_) {
        result << record.keys;
    }
    return result;
}

void UploadTabController::setFile(const QString& path, const QString& displayName,
                                  const QString& tempId) {
    files_.push_back(FileUpload::create(path, displayName, tempId, recordType_));
    isUploaded_ = false;
    emit changed();
    saveToStorage(listKey_);
}

void UploadTabController::saveToStorage(const QString& key) {
    StorageBox::open().write(key, Json(UploadListText::write(files_)));
}

void UploadTabController::loadStorage(const QString& key) {
    const auto stored = StorageBox::open().read(key);
    if (!stored) {
        return;
    }
    // Every readable record loads; whatever cannot be read moves aside untouched, so that
    // saving the list never overwrites it.
    std::vector<FileUpload> loaded;
    Json unreadable = Json::array();
    try {
        if (!stored->is_string()) {
            throw std::invalid_argument("the stored list is not a text");
        }
        UploadListText::Reading reading = UploadListText::readEach(stored->get<std::string>());
        loaded = std::move(reading.records);
        unreadable = std::move(reading.unreadable);
        if (!unreadable.empty()) {
            logger_->error(QStringLiteral("%1 records of the upload list %2 could not be read")
                               .arg(unreadable.size())
                               .arg(key));
        }
    } catch (const std::exception& error) {
        logger_->error(QStringLiteral("The upload list %1 could not be read: %2")
                           .arg(key, QString::fromUtf8(error.what())));
        unreadable.push_back(*stored);
    }
    files_ = std::move(loaded);
    const bool nothingRead = files_.empty() && !unreadable.empty();
    if (!unreadable.empty()) {
        keepAside(key, std::move(unreadable));
        if (files_.empty()) {
            StorageBox::open().remove(key);
        } else {
            saveToStorage(key);
        }
    }
    isUploaded_ = !nothingRead && std::none_of(files_.begin(), files_.end(),
                               [](const FileUpload& record) { return record.isLocal; });
    emit changed();
}

QString UploadTabController::unreadableKey(const QString& key) {
    return key + QStringLiteral(".unreadable");
}

void UploadTabController::keepAside(const QString& key, Json items) {
    StorageBox& box = StorageBox::open();
    Json kept = box.read(unreadableKey(key)).value_or(Json::array());
    if (!kept.is_array()) {
        kept = Json::array({kept});
    }
    for (auto& item : items) {
        kept.push_back(std::move(item));
    }
    box.write(unreadableKey(key), std::move(kept));
}

void UploadTabController::remove(int position) {
    if (position >= 0 && position < int(files_.size())) {
        files_.erase(files_.begin() + position);
        // The run keeps its place on the records behind the removed one.
        if (walking_ && position < uploadIndex_) {
            --uploadIndex_;
        }
        if (files_.empty()) {
            isUploaded_ = false;
        }
    }
    saveToStorage(listKey_);
    emit changed();
}

void UploadTabController::clearFile() {
    files_.clear();
    uploadIndex_ = 0;
    isUploaded_ = false;
    StorageBox::open().remove(listKey_);
    emit changed();
}

std::vector<quint64> UploadTabController::uids() const {
    std::vector<quint64> result;
    result.reserve(files_.size());
    for (const auto& record : files_) {
        result.push_back(record.uid);
    }
    return result;
}

void UploadTabController::removeSent(const std::vector<quint64>& sent) {
    for (const quint64 uid : sent) {
        const int position = positionOf(uid);
        if (position < 0) {
            continue;
        }
        files_.erase(files_.begin() + position);
        if (walking_ && position < uploadIndex_) {
            --uploadIndex_;
        }
    }
    if (files_.empty()) {
        clearFile();
        return;
    }
    saveToStorage(listKey_);
    emit changed();
}

void UploadTabController::upload() {
    if (!Connection::isConnected()) {
        Notices::instance().show(QStringLiteral("No internet connection"), QString(),
                                 Notices::kRed);
        return;
    }
    isUploading_ = true;
    failedUid_ = 0;
    for (auto& record : files_) {
        if (record.uploadStatus != FileUpload::kUploaded) {
            record.uploadStatus = FileUpload::kUploading;
        }
    }
    emit changed();
    if (walking_) {
        rescan_ = true;
        return;
    }
    uploadIndex_ = 0;
    walk();
}

void UploadTabController::updatePersent(qint64 sent, qint64 total) {
    if (total <= 0) {
        return;
    }
    const int position = currentUid_ != 0 ? positionOf(currentUid_) : uploadIndex_;
    if (position < 0 || position >= int(files_.size())) {
        return;
    }
    const double percent = double(sent) / double(total) * 100.0;
    FileUpload& record = files_[position];
    if (percent > record.countUpload) {
        record.countUpload = percent;
        emit progressChanged(position);
        logger_->info(QString::number(percent) + QLatin1Char('%'));
    }
}

void UploadTabController::onClose() {
    walking_ = false;
    BaseController::onClose();
}

QCoro::Task<void> UploadTabController::walk() {
    QPointer<UploadTabController> guard(this);
    walking_ = true;
    for (;;) {
        const Step step = co_await presign(uploadIndex_);
        if (!guard || guard->isClosed()) {
            co_return;
        }
        if (step == Step::ended) {
            if (rescan_) {
                rescan_ = false;
                uploadIndex_ = 0;
                continue;
            }
            endRun();
            co_return;
        }
        if (step == Step::stopped) {
            co_return;
        }
    }
}

QCoro::Task<UploadTabController::Step> UploadTabController::presign(int position) {
    if (position >= int(files_.size())) {
        co_return Step::ended;
    }
    if (files_[position].uploadStatus == FileUpload::kUploaded) {
        ++uploadIndex_;
        co_return Step::advanced;
    }
    QPointer<UploadTabController> guard(this);
    currentUid_ = files_[position].uid;
    const QString filename = files_[position].filenames;
    auto repository = repository_;
    auto presigning = repository->presign(PresignParams{filename});
    auto response = co_await callDataService<PresignResponse>(std::move(presigning), {}, {},
                                                              /*withLoadingIndicator=*/false);
    if (!guard || guard->isClosed()) {
        co_return Step::stopped;
    }
    if (!response) {
        stopRun(currentUid_, filename);
        co_return Step::stopped;
    }
    co_return co_await _handlePresignResponseSuccess(std::move(*response));
}

QCoro::Task<UploadTabController::Step> UploadTabController::_handlePresignResponseSuccess(
    PresignResponse response) {
    const int position = positionOf(currentUid_);
    if (position < 0) {
        // Removed while its presign was on the way: go on with the record now in its place.
        currentUid_ = 0;
        co_return Step::advanced;
    }
    FileUpload& record = files_[position];
    auto params = UploadParams::fromPresign(record.files, response);
    if (!params) {
        logger_->error(QStringLiteral("The presign answer lacks a form field or the url"));
        stopRun(record.uid, record.filenames);
        co_return Step::stopped;
    }
    if (const QString problem = FileStorageClient::addressProblem(params->url);
        !problem.isEmpty()) {
        logger_->error(QStringLiteral("Storage address refused: ") + problem);
        stopRun(record.uid, record.filenames, problem);
        co_return Step::stopped;
    }
    record.keys = params->key.section(QLatin1Char('/'), -1);
    emit changed();
    co_return co_await fileUploadMultipart(std::move(*params));
}

QCoro::Task<UploadTabController::Step> UploadTabController::fileUploadMultipart(
    UploadParams params) {
    QPointer<UploadTabController> guard(this);
    const quint64 uid = currentUid_;
    const QString filename = files_[positionOf(uid)].filenames;
    std::optional<int> status;
    try {
        // Named outside the await: GCC 12 destroys a capturing lambda of a co_await expression
        // twice.
        FileStorageClient::Progress onProgress = [guard](qint64 sent, qint64 total) {
            if (guard && !guard->isClosed()) {
                guard->updatePersent(sent, total);
            }
        };
        auto posting = FileStorageClient::post(std::move(params), std::move(onProgress));
        HttpResponse response = co_await std::move(posting);
        status = response.statusCode;
    } catch (const std::exception& error) {
        if (guard && !guard->isClosed()) {
            logger_->error(QStringLiteral("Storage post failed: ") +
                           QString::fromUtf8(error.what()));
        }
    }
    if (!guard || guard->isClosed()) {
        co_return Step::stopped;
    }
    if (status != 204) {
        stopRun(uid, filename);
        co_return Step::stopped;
    }
    currentUid_ = 0;
    const int position = positionOf(uid);
    if (position >= 0) {
        files_[position].uploadStatus = FileUpload::kUploaded;
        files_[position].isLocal = false;
        emit changed();
        saveToStorage(listKey_);
        // On disk before the next record starts: after a crash this file is not sent again.
        if (!StorageBox::open().flush()) {
            logger_->error(QStringLiteral("The upload list %1 could not be saved").arg(listKey_));
        }
        uploadIndex_ = position + 1;
    }
    co_return Step::advanced;
}

void UploadTabController::endRun() {
    walking_ = false;
    rescan_ = false;
    currentUid_ = 0;
    isUploaded_ = true;
    isUploading_ = false;
    uploadIndex_ = 0;
    emit changed();
}

void UploadTabController::stopRun(quint64 uid, const QString& filename, const QString& reason) {
    // Bytes that storage refused count for nothing: the row must not read as finished. The
    // saved list keeps its last state.
    failedUid_ = uid;
    if (const int position = positionOf(uid); position >= 0) {
        files_[position].countUpload = 0.0;
    }
    // The member must be able to try again, so the upload button comes back.
    walking_ = false;
    rescan_ = false;
    currentUid_ = 0;
    isUploading_ = false;
    uploadIndex_ = 0;
    emit changed();
    Notices::instance().show(QStringLiteral("Upload failed"),
                             reason.isEmpty()
                                 ? QStringLiteral("%1 could not be uploaded.").arg(filename)
                                 : QStringLiteral("%1 could not be uploaded: %2.").arg(filename, reason),
                             Notices::kRed);
}

int UploadTabController::positionOf(quint64 uid) const {
    for (int i = 0; i < int(files_.size()); ++i) {
        if (files_[i].uid == uid) {
            return i;
        }
    }
    return -1;
}

}  // namespace tandrel
