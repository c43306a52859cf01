/*
 * Keeps one upload list in the box and sends its records one at a time. pump() picks the first
 * record that is due and starts attempt(), which presigns, posts the file and ends in an
 * UploadOutcome; settle() applies that to the list and pump() runs again until no work is left.
 * Records are followed by uid across the waits, since positions shift when rows are removed.
 * Failed tries wait in `backoff_` by uid, and the clock, a change of connectivity or the member's
 * own action wakes the queue again.
 */
#include "app/modules/main/controllers/upload_tab_controller.h"

#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>
#include <cmath>

#include "app/core/utils/backoff_clock.h"
#include "app/core/utils/upload_activity.h"
#include "app/core/utils/upload_retry_policy.h"
#include "app/data/connection.h"
#include "app/data/data_layer.h"
#include "app/data/local/pending_upload_stash.h"
#include "app/data/model/upload_list_text.h"
#include "app/data/remote/file_storage_client.h"
#include "platform/connectivity.h"
#include "platform/notices.h"
#include "platform/storage_box.h"

namespace tandrel {

UploadTabController::UploadTabController(QString listKey, QString recordType, QObject* parent)
    : BaseController(parent),
      listKey_(std::move(listKey)),
      recordType_(std::move(recordType)),
      repository_(findDataLayer<FileRepository>("FileRepository")),
      clock_(BackoffClock::current()) {
    loadStorage(listKey_);
    // With `this` as context the connection ends with the controller; the isClosed() test covers
    // the time between closing and destruction.
    connect(&Connectivity::instance(), &Connectivity::changed, this, [this] {
        if (isClosed()) {
            return;
        }
        emit changed();  // rows waiting for the network read otherwise now
        if (wanted_) {
            pump();
        }
    });
    // Records left unstored when the program last stopped, however it stopped, start again
    // from their first byte with a fresh presign; after the constructor, so that the screen
    // can listen first.
    if (hasWork()) {
        wanted_ = true;
        QMetaObject::invokeMethod(this, &UploadTabController::pump, Qt::QueuedConnection);
    }
    reportActivity();
}

UploadTabController::~UploadTabController() = default;

// A uid of 0 means that no record is being sent. Comparing uids keeps the answer right after rows
// before it were removed.
bool UploadTabController::isInFlight(int position) const {
    return attempting_ && currentUid_ != 0 && position >= 0 && position < int(files_.size()) &&
           files_[position].uid == currentUid_;
}

bool UploadTabController::hasFailed(int position) const {
    return position >= 0 && position < int(files_.size()) && files_[position].failure.has_value();
}

UploadRecordState UploadTabController::state(int position) const {
    UploadRecordState state;
    // A position outside the list reads as the default state, waiting at 0 percent.
    if (position < 0 || position >= int(files_.size())) {
        return state;
    }
    const FileUpload& record = files_[position];
    using Phase = UploadRecordState::Phase;
    // The order of these tests is the order of precedence: a finished or failed row keeps its text
    // while offline, and a row waiting for both the network and its next try names the network.
    if (record.uploadStatus == FileUpload::kUploaded) {
        state.phase = Phase::uploaded;
    } else if (record.failure) {
        state.phase = Phase::failed;
        state.reason = *record.failure;
    } else if (isInFlight(position)) {
        state.phase = Phase::uploading;
        state.percent = int(std::lround(record.countUpload));
    } else if (!Connection::isConnected()) {
        state.phase = Phase::offline;
    } else if (auto it = backoff_.find(record.uid);
               it != backoff_.end() && it->second.notBeforeMs > clock_->nowMs()) {
        state.phase = Phase::retrying;
        // Rounded up to whole seconds: 1500 ms left give (1500 + 999) / 1000 = 2, and 1 ms still
        // shows as 1.
        state.retryInSeconds = int((it->second.notBeforeMs - clock_->nowMs() + 999) / 1000);
        state.reason = it->second.reason;
    }
    return state;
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

// Adds the record without starting the queue; that takes upload() or a pump that is due anyway.
void UploadTabController::setFile(const QString& path, const QString& displayName,
                                  const QString& tempId) {
    files_.push_back(FileUpload::create(path, displayName, tempId, recordType_));
    isUploaded_ = false;
    emit changed();
    saveToStorage(listKey_);
}

void UploadTabController::saveToStorage(const QString& key) {
    // The list is stored as one JSON string holding the written text, which is why loading insists
    // on a string.
    StorageBox::open().write(key, Json(UploadListText::write(files_)));
}

void UploadTabController::loadStorage(const QString& key) {
    // What this member left waiting when the last session ended comes back first.
    PendingUploadStash::restore(StorageBox::open(), key);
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
            // Thrown to the handler below, so a value of the wrong type is kept aside whole, like
            // a text that cannot be parsed.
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
    // Waits belong to the uids of the list just replaced.
    backoff_.clear();
    const bool nothingRead = files_.empty() && !unreadable.empty();
    if (!unreadable.empty()) {
        // Set aside before the list is removed or rewritten; the other way round, a stop in
        // between would lose the unreadable records.
        keepAside(key, std::move(unreadable));
        if (files_.empty()) {
            StorageBox::open().remove(key);
        } else {
            saveToStorage(key);
        }
    }
    // none_of is true for an empty list, so `nothingRead` keeps a list of purely unreadable
    // records from counting as uploaded.
    isUploaded_ = !nothingRead && std::none_of(files_.begin(), files_.end(),
                               [](const FileUpload& record) { return record.isLocal; });
    emit changed();
}

QString UploadTabController::unreadableKey(const QString& key) {
    return PendingUploadStash::unreadableKey(key);
}

void UploadTabController::keepAside(const QString& key, Json items) {
    StorageBox& box = StorageBox::open();
    Json kept = box.read(unreadableKey(key)).value_or(Json::array());
    // A single value found under the key is wrapped rather than overwritten: one old object and
    // two new items make an array of three.
    if (!kept.is_array()) {
        kept = Json::array({kept});
    }
    for (auto& item : items) {
        kept.push_back(std::move(item));
    }
    box.write(unreadableKey(key), std::move(kept));
}

// The record being sent may be removed too. Its try is not stopped, but its uid is no longer found
// and the result changes no row.
void UploadTabController::remove(int position) {
    if (position >= 0 && position < int(files_.size())) {
        backoff_.erase(files_[position].uid);
        files_.erase(files_.begin() + position);
        // The run keeps its place on the records behind the removed one.
        if (attempting_ && position < uploadIndex_) {
            // While position 3 is being sent, removing position 1 moves that record to 2.
            --uploadIndex_;
        }
        if (files_.empty()) {
            isUploaded_ = false;
        }
    }
    saveToStorage(listKey_);
    emit changed();
    reportActivity();
}

// A running try goes on and `attempting_` stays set, so no second one starts beside it; when it
// ends, pump() finds no work and closes the run.
void UploadTabController::clearFile() {
    files_.clear();
    backoff_.clear();
    uploadIndex_ = 0;
    isUploaded_ = false;
    StorageBox::open().remove(listKey_);
    emit changed();
    reportActivity();
}

std::vector<quint64> UploadTabController::uids() const {
    std::vector<quint64> result;
    result.reserve(files_.size());
    for (const auto& record : files_) {
        result.push_back(record.uid);
    }
    return result;
}

// Takes uids because each erase shifts the positions behind it. Uids no longer in the list are
// skipped, and records added since the uids were collected stay.
void UploadTabController::removeSent(const std::vector<quint64>& sent) {
    for (const quint64 uid : sent) {
        const int position = positionOf(uid);
        if (position < 0) {
            continue;
        }
        backoff_.erase(uid);
        files_.erase(files_.begin() + position);
        if (attempting_ && position < uploadIndex_) {
            --uploadIndex_;
        }
    }
    if (files_.empty()) {
        // Removes the stored key as well, instead of leaving an empty list in the box.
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
        // The queue starts by itself once the network is back.
        wanted_ = true;
        return;
    }
    bool retried = false;
    for (auto& record : files_) {
        if (record.failure) {
            record.failure.reset();
            // Dropping the entry also resets the count of failed tries, so the record gets its
            // full number again.
            backoff_.erase(record.uid);
            retried = true;
        }
    }
    if (retried) {
        saveToStorage(listKey_);
    }
    wanted_ = true;
    signedOut_ = false;
    // Nothing to send still has to end the run, so that the flags and the reported activity agree
    // with the list.
    if (!hasWork()) {
        endRun();
        return;
    }
    pump();
}

void UploadTabController::retry(int position) {
    if (!hasFailed(position)) {
        return;
    }
    files_[position].failure.reset();
    backoff_.erase(files_[position].uid);
    saveToStorage(listKey_);
    wanted_ = true;
    emit changed();
    // If another record is being sent, this returns at once; the retried one is found when that
    // try ends, because pump() scans from the start of the list.
    pump();
}

void UploadTabController::updatePersent(qint64 sent, qint64 total) {
    // Guards the division below against an unknown or empty total.
    if (total <= 0) {
        return;
    }
    const int position = currentUid_ != 0 ? positionOf(currentUid_) : uploadIndex_;
    if (position < 0 || position >= int(files_.size())) {
        return;
    }
    const double percent = double(sent) / double(total) * 100.0;
    FileUpload& record = files_[position];
    // Progress only rises within a try, and repeated or lower values are ignored. With 512 of 2048
    // bytes sent, the percent is 25.
    if (percent > record.countUpload) {
        const bool wholeStep = std::floor(percent) > std::floor(record.countUpload);
        record.countUpload = percent;
        emit progressChanged(position);
        // The row follows each rise, the shared activity only whole percents: 25.2 to 25.7 is not
        // reported, 25.7 to 26.1 is.
        if (wholeStep) {
            reportActivity();
        }
        logger_->info(QString::number(percent) + QLatin1Char('%'));
    }
}

// The try under way is not cancelled. Its coroutines test the guard and isClosed() after their
// waits and leave without touching the list.
void UploadTabController::onClose() {
    wanted_ = false;
    attempting_ = false;
    UploadActivity::instance().forget(listKey_);
    BaseController::onClose();
}

bool UploadTabController::isWork(const FileUpload& record) const {
    // A failed record is no work until upload() or retry() clears its failure, so it cannot hold
    // the run open.
    return record.uploadStatus != FileUpload::kUploaded && !record.failure;
}

bool UploadTabController::hasWork() const {
    return std::any_of(files_.begin(), files_.end(),
                       [this](const FileUpload& record) { return isWork(record); });
}

// May be called at any time and as often as wanted: the first test lets one try run at a time, and
// after a sign-out holds the queue until upload() clears the flag.
void UploadTabController::pump() {
    if (isClosed() || attempting_ || signedOut_ || !wanted_) {
        return;
    }
    if (!hasWork()) {
        endRun();
        return;
    }
    // Entered once per run. Records added later keep their status but are sent all the same, since
    // isWork() asks only whether they are uploaded or failed.
    if (!isUploading_) {
        isUploading_ = true;
        isUploaded_ = false;
        for (auto& record : files_) {
            if (isWork(record)) {
                record.uploadStatus = FileUpload::kUploading;
            }
        }
    }
    if (!Connection::isConnected()) {
        // Paused without spending a try: the connectivity change pumps again.
        emit changed();
        reportActivity();
        return;
    }
    const qint64 now = clock_->nowMs();
    qint64 earliest = std::numeric_limits<qint64>::max();
    for (int position = 0; position < int(files_.size()); ++position) {
        const FileUpload& record = files_[position];
        if (!isWork(record)) {
            continue;
        }
        const auto it = backoff_.find(record.uid);
        // A record without an entry is due at once and may overtake one that waits: if record 0
        // waits until 5000 and the clock says 2000, record 1 goes first.
        if (it == backoff_.end() || it->second.notBeforeMs <= now) {
            // Set before the signal and the call, so that a listener that pumps again finds the
            // place taken. attempt() can also finish without waiting, as with a missing file, and
            // has then cleared these and pumped already when it returns.
            attempting_ = true;
            currentUid_ = record.uid;
            uploadIndex_ = position;
            emit changed();
            reportActivity();
            attempt(record.uid);
            return;
        }
        earliest = std::min(earliest, it->second.notBeforeMs);
    }
    // Every record left waits for its next try.
    if (wakeAtMs_ < 0 || wakeAtMs_ > earliest) {
        wakeAtMs_ = earliest;
        clock_->callAfter(earliest - now, this, [this] {
            wakeAtMs_ = -1;
            pump();
        });
    }
    emit changed();
    reportActivity();
}

QCoro::Task<void> UploadTabController::attempt(quint64 uid) {
    QPointer<UploadTabController> guard(this);
    const UploadOutcome outcome = co_await presign(uid);
    if (!guard || guard->isClosed()) {
        co_return;
    }
    // Cleared before settle() and pump(): the first reports activity from these fields, and the
    // second would refuse to start the next record.
    attempting_ = false;
    currentUid_ = 0;
    settle(uid, outcome);
    pump();
}

QCoro::Task<UploadOutcome> UploadTabController::presign(quint64 uid) {
    const int position = positionOf(uid);
    if (position < 0) {
        co_return UploadOutcome::of(UploadOutcome::Kind::dropped);
    }
    // Checked before the service is asked, so no presign is spent on a file that is gone.
    if (!QFileInfo::exists(files_[position].files)) {
        co_return UploadOutcome::of(UploadOutcome::Kind::fail, QStringLiteral("File not found"));
    }
    QPointer<UploadTabController> guard(this);
    auto repository = repository_;
    std::exception_ptr failure;
    std::optional<PresignResponse> response;
    try {
        auto presigning = repository->presign(PresignParams{files_[position].filenames});
        response.emplace(co_await std::move(presigning));
    } catch (...) {
        // Kept for later, so that the test for a closed or deleted controller comes first for a
        // success and a failure alike.
        failure = std::current_exception();
    }
    if (!guard || guard->isClosed()) {
        co_return UploadOutcome::of(UploadOutcome::Kind::dropped);
    }
    if (failure) {
        co_return UploadOutcome::ofPresignFailure(failure);
    }
    co_return co_await _handlePresignResponseSuccess(uid, std::move(*response));
}

QCoro::Task<UploadOutcome> UploadTabController::_handlePresignResponseSuccess(
    quint64 uid, PresignResponse response) {
    // Looked up again because the list may have changed during the wait; a position from before it
    // could now name another record.
    const int position = positionOf(uid);
    if (position < 0) {
        // Removed while its presign was on the way.
        co_return UploadOutcome::of(UploadOutcome::Kind::dropped);
    }
    FileUpload& record = files_[position];
    auto params = UploadParams::fromPresign(record.files, response);
    if (!params) {
        logger_->error(QStringLiteral("The presign answer lacks a form field or the url"));
        co_return UploadOutcome::of(UploadOutcome::Kind::fail,
                                    QStringLiteral("the service's upload form is incomplete"));
    }
    // Checked before the file is posted; a refused address is final for this record.
    if (const QString problem = FileStorageClient::addressProblem(params->url);
        !problem.isEmpty()) {
        logger_->error(QStringLiteral("Storage address refused: ") + problem);
        co_return UploadOutcome::of(UploadOutcome::Kind::fail, problem);
    }
    // Keeps the part behind the last slash: "a/b/c.png" becomes "c.png".
    record.keys = params->key.section(QLatin1Char('/'), -1);
    // Every try sends the file from its first byte.
    record.countUpload = 0.0;
    emit changed();
    co_return co_await fileUploadMultipart(uid, std::move(*params));
}

QCoro::Task<UploadOutcome> UploadTabController::fileUploadMultipart(quint64 uid,
                                                                    UploadParams params) {
    QPointer<UploadTabController> guard(this);
    // Copied first, because `params` is moved into the post and the path is needed afterwards.
    const QString path = params.file;
    std::optional<HttpResponse> answer;
    std::exception_ptr failure;
    try {
        // Named outside the await: GCC 12 destroys a capturing lambda of a co_await expression
        // twice.
        FileStorageClient::Progress onProgress = [guard, uid](qint64 sent, qint64 total) {
            // The uid test drops late progress of an earlier try, which would otherwise be counted
            // for the record sent now.
            if (guard && !guard->isClosed() && guard->currentUid_ == uid) {
                guard->updatePersent(sent, total);
            }
        };
        auto posting = FileStorageClient::post(std::move(params), std::move(onProgress));
        answer.emplace(co_await std::move(posting));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard || guard->isClosed()) {
        co_return UploadOutcome::of(UploadOutcome::Kind::dropped);
    }
    if (failure) {
        // Asked after the failure, so a file deleted while it was being sent is reported as
        // missing.
        co_return UploadOutcome::ofStorageFailure(failure, QFileInfo::exists(path));
    }
    co_return UploadOutcome::ofStorageAnswer(answer->statusCode, answer->body);
}

void UploadTabController::settle(quint64 uid, const UploadOutcome& outcome) {
    // Is -1 when the record was removed during its try, hence the tests before each use.
    const int position = positionOf(uid);
    using Kind = UploadOutcome::Kind;
    if (outcome.kind != Kind::stored && outcome.kind != Kind::dropped) {
        logger_->error(QStringLiteral("Upload of the %1 list: %2").arg(listKey_, outcome.reason));
    }
    switch (outcome.kind) {
        case Kind::stored:
            if (position >= 0) {
                markStored(position);
            }
            break;
        case Kind::retry: {
            // Creates an entry with its initial values at the first failure; later failures add to
            // the same one.
            Backoff& backoff = backoff_[uid];
            ++backoff.failedTries;
            backoff.reason = outcome.reason;
            if (position >= 0 && !UploadRetryPolicy::mayRetry(backoff.failedTries)) {
                // markFailed() erases the entry that `backoff` refers to, so the reference must
                // not be used after this call.
                markFailed(position, outcome.reason);
                break;
            }
            // The random number, from 0 up to but not including 1, goes into the delay together
            // with the count of failed tries.
            backoff.notBeforeMs =
                clock_->nowMs() + UploadRetryPolicy::delayMs(
                                      backoff.failedTries, QRandomGenerator::global()->generateDouble());
            if (position >= 0) {
                // Bytes that storage did not keep count for nothing.
                files_[position].countUpload = 0.0;
            }
            emit changed();
            break;
        }
        case Kind::fail:
            if (position >= 0) {
                markFailed(position, outcome.reason);
            }
            break;
        // The back-off entry stays as it was, so the count of failed tries does not grow while the
        // network is away.
        case Kind::offline:
            if (position >= 0) {
                files_[position].countUpload = 0.0;
            }
            emit changed();
            break;
        case Kind::signedOut:
            // The next sign-in of this member brings the list back (PendingUploadStash).
            signedOut_ = true;
            // The record is not marked failed and remains work; the pump() that follows returns at
            // once because of `signedOut_`.
            isUploading_ = false;
            emit changed();
            break;
        case Kind::dropped:
            break;
    }
    reportActivity();
}

void UploadTabController::markStored(int position) {
    FileUpload& record = files_[position];
    record.uploadStatus = FileUpload::kUploaded;
    record.isLocal = false;
    record.failure.reset();
    backoff_.erase(record.uid);
    emit changed();
    saveToStorage(listKey_);
    // On disk before the next record starts: after a crash this file is not sent again.
    if (!StorageBox::open().flush()) {
        logger_->error(QStringLiteral("The upload list %1 could not be saved").arg(listKey_));
    }
    // Moves past the stored record, so the index may equal the list's size; updatePersent() checks
    // for that.
    uploadIndex_ = position + 1;
}

void UploadTabController::markFailed(int position, const QString& reason) {
    FileUpload& record = files_[position];
    // A stored failure always has a text, which the row and the notice below both show.
    record.failure = reason.isEmpty() ? QStringLiteral("Upload failed") : reason;
    record.countUpload = 0.0;
    backoff_.erase(record.uid);
    emit changed();
    saveToStorage(listKey_);
    Notices::instance().show(QStringLiteral("Upload failed"),
                             QStringLiteral("%1 could not be uploaded: %2.")
                                 .arg(record.filenames, *record.failure),
                             Notices::kRed);
}

void UploadTabController::endRun() {
    wanted_ = false;
    attempting_ = false;
    currentUid_ = 0;
    // One failed record is enough to leave the list not uploaded, though its run is over.
    isUploaded_ = std::all_of(files_.begin(), files_.end(), [](const FileUpload& record) {
        return record.uploadStatus == FileUpload::kUploaded;
    });
    isUploading_ = false;
    uploadIndex_ = 0;
    emit changed();
    reportActivity();
}

// Failed records are left out of the total: of five with one failed and two uploaded, it reports
// total 4, done 2 and failed 1.
void UploadTabController::reportActivity() {
    if (isClosed()) {
        return;
    }
    UploadActivity::Counts counts;
    for (const FileUpload& record : files_) {
        if (record.failure) {
            ++counts.failed;
            continue;
        }
        ++counts.total;
        if (record.uploadStatus == FileUpload::kUploaded) {
            ++counts.done;
        }
    }
    counts.working = isUploading_ && hasWork();
    if (const int position = attempting_ ? positionOf(currentUid_) : -1; position >= 0) {
        // Rounded down, so 99.6 is reported as 99 until the record is stored, while the row's own
        // text rounds to the nearest and says 100.
        counts.percent = int(std::floor(files_[position].countUpload));
    }
    UploadActivity::instance().report(listKey_, counts);
}

// Positions hold only until the next wait or removal, so callers look them up afresh; -1 means the
// record has left the list.
int UploadTabController::positionOf(quint64 uid) const {
    for (int i = 0; i < int(files_.size()); ++i) {
        if (files_[i].uid == uid) {
            return i;
        }
    }
    return -1;
}

}  // namespace tandrel
