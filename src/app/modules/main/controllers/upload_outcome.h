#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace tandrel {

// How one try of an upload ended, and what the queue does about it.
struct UploadOutcome {
    enum class Kind {
        stored,     // storage answered 204
        retry,      // a passing failure: try again after a wait
        fail,       // final: the record fails with `reason`
        offline,    // no network: wait for it without spending a try
        signedOut,  // the service ended the session: wait for the member's next sign-in
        dropped,    // the record left the list or the queue closed meanwhile
    };

    Kind kind = Kind::dropped;
    QString reason;

    static UploadOutcome of(Kind kind, QString reason = {}) { return {kind, std::move(reason)}; }
    // A failed presign call, as the call wrapper raised it.
    static UploadOutcome ofPresignFailure(std::exception_ptr failure);
    // Storage's answer to the form post.
    static UploadOutcome ofStorageAnswer(int status, const QByteArray& body);
    // A form post that got no answer; `fileExists` tells a vanished file from a refused address.
    static UploadOutcome ofStorageFailure(std::exception_ptr failure, bool fileExists);

    // The text a storage refusal carries: the <Message> of an S3 error, the "message" of a JSON
    // body, or a short plain text; empty when there is none fit to show.
    static QString storageMessage(const QByteArray& body);
};

}  // namespace tandrel
