/*
 * Issues signed upload forms and plays the object store that accepts them. presign() builds a key
 * from the member and a checked file name and has the policy signed; upload() later trusts only
 * the form fields, which it checks against that policy when the file part begins. The file then
 * streams through a FileSink into a temporary file, which is committed to the object store once
 * its size is accepted. download() streams a stored object back by key. The upload and download
 * routes need no bearer token, and their errors are XML rather than the JSON of the API.
 */
#include "storage_endpoints.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>

#include "api_error.h"
#include "crypto.h"
#include "exchange.h"
#include "service_state.h"

namespace tandrel::standin {

namespace {

// Limit for one text field of an upload form: 65536 bytes pass, one more makes the form malformed.
// Text fields are held in memory, unlike the file.
constexpr std::size_t kFieldLimit = 64 * 1024;

std::string xmlEscaped(const std::string& text) {
    std::string out;
    // Scans the input, not the output, so the "&" of an entity just added is not escaped again.
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

// Streams one uploaded file into a temporary file, with its size and MD5 (the ETag). A
// discarding sink only counts the bytes.
class FileSink {
  public:
    FileSink(std::filesystem::path path, std::uint64_t maxLength, bool discard = false)
        : path_(std::move(path)),
          maxLength_(maxLength),
          discard_(discard),
          md5_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        if (!discard_)
            out_.open(path_, std::ios::binary);
        EVP_DigestInit_ex(md5_.get(), EVP_md5(), nullptr);
    }
    ~FileSink() {
        // Unless keep() was called, the temporary file is removed on every way out, including
        // exceptions. It is closed first because some platforms refuse to remove an open file. The
        // error code overload keeps the destructor from throwing.
        if (!kept_ && !discard_) {
            out_.close();
            std::error_code ignored;
            std::filesystem::remove(path_, ignored);
        }
    }
    void write(const char* data, std::size_t length) {
        // Counts before any early return, so size() gives the full length received even when bytes
        // are not stored. With a maximum of 100 and chunks of 60 and 60, the first is written, the
        // second raises the size to 120 and is skipped, and finish() returns false.
        size_ += length;
        if (discard_ || size_ > maxLength_ || !out_)
            return;
        out_.write(data, static_cast<std::streamsize>(length));
        EVP_DigestUpdate(md5_.get(), data, length);
    }
    bool finish() {
        if (discard_)
            return size_ <= maxLength_;
        // Closing flushes the last buffered bytes, so a write error may show only now; the stream
        // is therefore tested after the close. Must be called before the file is committed.
        out_.close();
        return static_cast<bool>(out_) && size_ <= maxLength_;
    }
    std::string etag() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // Finalizing ends the digest, so etag() may be called only once and only after the last
        // write().
        EVP_DigestFinal_ex(md5_.get(), digest, &length);
        return "\"" + Crypto::hex(std::string(reinterpret_cast<char*>(digest), length)) + "\"";
    }
    void keep() { kept_ = true; }
    std::uint64_t size() const { return size_; }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::uint64_t maxLength_;
    bool discard_;
    std::ofstream out_;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md5_;
    std::uint64_t size_ = 0;
    bool kept_ = false;
};

}  // namespace

void StorageEndpoints::addRoutes(Router& router) {
    // Not under the API base: the presign call hangs directly under the origin.
    router.add("GET", "/presign", Access::Member, [this](Exchange& e) { presign(e); });
    // Passes true so that the body is left for upload() to read as a stream; upload() refuses a
    // request that has no reader.
    router.add(
        "POST", std::string("/storage/") + ServiceState::kBucket, Access::Public,
        [this](Exchange& e) { upload(e); }, true);
    // The capture takes the rest of the path, slashes included, because keys look like
    // "uploads/member/name".
    router.add("GET", std::string("/storage/") + ServiceState::kBucket + "/(.+)", Access::Public,
               [this](Exchange& e) { download(e); });
}

std::string StorageEndpoints::baseName(const std::string& fileName) {
    // Both separators count, so "C:\docs\a.txt" and "docs/a.txt" both give "a.txt". A name ending
    // in a separator gives an empty string, which callers treat as no file.
    std::size_t slash = fileName.find_last_of("/\\");
    std::string name = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    // The bytes are taken as unsigned so that UTF-8 bytes from 0x80 up are not seen as negative
    // and rejected as control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            return {};
    }
    if (name == "." || name == "..")
        return {};
    return name;
}

void StorageEndpoints::presign(Exchange& exchange) {
    std::string fileName = exchange.requireQuery("filename");
    std::string name = baseName(fileName);
    if (name.empty() || name.size() > 255) {
        throw ApiError(422, "filename does not name a file: " + fileName);
    }
    // The random part keeps two uploads of the same file name by one member under separate keys.
    std::string key = "uploads/" + exchange.memberId + "/" + Crypto::randomHex(8) + "-" + name;
    std::chrono::seconds lifetime;
    {
        // Copied under the lock in a block of its own, so that the mutex is not held while the
        // policy is signed.
        std::lock_guard lock(state_.mutex);
        lifetime = state_.presignLifetime;
    }
    nlohmann::ordered_json body;
    body["fields"] = state_.policy.presign(key, ServiceState::kMaxUploadBytes,
                                           std::chrono::system_clock::now(), lifetime);
    body["headers"] = nlohmann::ordered_json::object();
    body["method"] = "POST";
    body["url"] = state_.storageUrl;
    exchange.sendJson(200, body);
}

void StorageEndpoints::upload(Exchange& exchange) {
    if (!exchange.request().is_multipart_form_data() || !exchange.reader()) {
        exchange.drainBody();
        sendXmlError(exchange, 400, "MalformedPOSTRequest",
                     "The body of your POST request is not well-formed multipart/form-data.");
        return;
    }
    enum class Part { Text, File, Ignored } part = Part::Ignored;
    FormFields fields;
    std::string fieldName;
    std::string fieldValue;
    bool fieldsTooLarge = false;
    bool sawFile = false;
    PostPolicyCheck verdict;
    std::unique_ptr<FileSink> sink;
    StoredObject object;
    bool discard = false;
    {
        // Read once up front, so a settings change during a long upload cannot switch the sink's
        // mode halfway.
        std::lock_guard lock(state_.mutex);
        discard = state_.storageSink;
    }
    // Nothing signals the end of a part, so a text field is stored when the next part begins or
    // when parsing has ended.
    auto flushField = [&]() {
        if (part == Part::Text)
            fields.emplace_back(fieldName, fieldValue);
    };
    bool parsed = (*exchange.reader())(
        [&](const httplib::MultipartFormData& header) {
            // Must run before part changes, as it stores the field that has just ended.
            flushField();
            part = Part::Ignored;
            if (sawFile)
                return true;  // fields after the file are ignored, as S3 does
            if (header.name != "file") {
                part = Part::Text;
                fieldName = header.name;
                fieldValue.clear();
                return true;
            }
            sawFile = true;
            // The policy is checked here, before any file byte is stored, so all signed fields
            // must precede the file. On refusal no sink is made and the content is read without
            // being kept; the error is sent after the body has been consumed.
            verdict = state_.policy.check(fields, ServiceState::kBucket,
                                          std::chrono::system_clock::now());
            if (verdict.ok) {
                sink = std::make_unique<FileSink>(state_.objects.temporaryPath(),
                                                  verdict.maxLength, discard);
                object.fileName = header.filename;
                object.contentType =
                    header.content_type.empty() ? "application/octet-stream" : header.content_type;
            }
            part = Part::File;
            return true;
        },
        [&](const char* data, std::size_t length) {
            if (part == Part::Text) {
                if (fieldValue.size() + length > kFieldLimit) {
                    // Parsing goes on so that the body is still consumed; the flag turns into a
                    // 400 afterwards.
                    fieldsTooLarge = true;
                } else {
                    fieldValue.append(data, length);
                }
            } else if (part == Part::File && sink) {
                sink->write(data, length);
            }
            return true;
        });
    // Stores a text field that was the last part. After a file part this does nothing.
    flushField();

    // Logged before the checks below, so refused uploads show their fields too, with the signature
    // masked.
    nlohmann::ordered_json form = nlohmann::ordered_json::object();
    for (const auto& [name, value] : fields) {
        form[name] = name == "x-amz-signature" ? std::string("***") : value;
    }
    exchange.logEntry["form"] = form;
    if (!parsed || fieldsTooLarge) {
        sendXmlError(exchange, 400, "MalformedPOSTRequest",
                     "The body of your POST request is not well-formed multipart/form-data.");
        return;
    }
    if (!sawFile) {
        sendXmlError(exchange, 400, "InvalidArgument",
                     "POST requires exactly one file upload per request.");
        return;
    }
    if (!verdict.ok) {
        sendXmlError(exchange, 403, verdict.code, verdict.message);
        return;
    }
    exchange.logEntry["upload"] = {{"key", verdict.key}, {"size", sink->size()}};
    // From here on verdict.ok holds, so sink is set. finish() must come first, as it closes the
    // file. With a range of 1 to 100, an upload of 120 bytes gives EntityTooLarge and an empty one
    // EntityTooSmall.
    if (!sink->finish() || sink->size() < verdict.minLength) {
        bool tooLarge = sink->size() > verdict.maxLength;
        sendXmlError(exchange, 403, tooLarge ? "EntityTooLarge" : "EntityTooSmall",
                     "Invalid according to Policy: Policy Condition failed: "
                     "[\"content-length-range\", " +
                         std::to_string(verdict.minLength) + ", " +
                         std::to_string(verdict.maxLength) + "]");
        return;
    }
    object.key = verdict.key;
    object.size = sink->size();
    // A discarding sink has neither a file nor a digest, so the answer carries no ETag or Location
    // and nothing is committed.
    if (discard) {
        exchange.response().status = 204;
        return;
    }
    object.etag = sink->etag();
    state_.objects.commit(object, sink->path());
    // Called only after commit() has returned: if that throws, the sink still removes the
    // temporary file.
    sink->keep();
    exchange.response().status = 204;
    exchange.response().set_header("ETag", object.etag);
    exchange.response().set_header("Location", state_.storageUrl + "/" + object.key);
}

void StorageEndpoints::download(Exchange& exchange) {
    std::optional<StoredObject> object = state_.objects.find(exchange.captures.at(0));
    if (!object) {
        sendXmlError(exchange, 404, "NoSuchKey", "The specified key does not exist.");
        return;
    }
    // The provider runs after this method has returned, so the stream is shared with the lambda to
    // stay open until the response is finished.
    auto in = std::make_shared<std::ifstream>(object->path, std::ios::binary);
    exchange.response().status = 200;
    exchange.response().set_header("ETag", object->etag);
    exchange.response().set_content_provider(
        object->size, object->contentType.c_str(),
        [in](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            char buffer[64 * 1024];
            // Called repeatedly until the whole length is sent, with at most 65536 bytes each
            // time: an object of 150000 bytes goes out as 65536, 65536 and 18928. Seeking on each
            // call makes it follow whatever offset is asked for.
            in->seekg(static_cast<std::streamoff>(offset));
            std::size_t chunk = std::min(length, sizeof buffer);
            in->read(buffer, static_cast<std::streamsize>(chunk));
            // Returning false aborts the transfer, for instance when the file is missing or
            // shorter than the recorded size.
            if (in->gcount() <= 0)
                return false;
            sink.write(buffer, static_cast<std::size_t>(in->gcount()));
            return true;
        });
}

void StorageEndpoints::sendXmlError(Exchange& exchange, int status, const std::string& code,
                                    const std::string& message) {
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>" +
                       xmlEscaped(code) + "</Code><Message>" + xmlEscaped(message) +
                       "</Message><RequestId>" + Crypto::randomHex(8) + "</RequestId></Error>";
    exchange.sendText(status, body, "application/xml");
}

}  // namespace tandrel::standin
