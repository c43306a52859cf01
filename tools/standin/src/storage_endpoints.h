#pragma once

#include <string>

#include "endpoint_group.h"

namespace tandrel::standin {

class Exchange;

// Presigned uploads: the presign call of the service API and the object storage endpoint
// that takes multipart form posts checked against their signed policy, streaming the file to
// disk, and serves stored objects back.
class StorageEndpoints : public EndpointGroup {
  public:
    using EndpointGroup::EndpointGroup;
    void addRoutes(Router& router) override;

    // The last path segment of a client's file name, or nothing when it names no file.
    static std::string baseName(const std::string& fileName);

  private:
    void presign(Exchange& exchange);
    void upload(Exchange& exchange);
    void download(Exchange& exchange);
    static void sendXmlError(Exchange& exchange, int status, const std::string& code,
                             const std::string& message);
};

}  // namespace tandrel::standin
