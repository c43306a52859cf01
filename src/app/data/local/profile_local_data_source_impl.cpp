/*
 * Rebuilds the profile from the answer stored under the remote source's cache key, throwing
 * std::invalid_argument, which surfaces when the task is awaited, if no JSON object is there.
 */
#include "app/data/local/profile_local_data_source_impl.h"

#include <stdexcept>

#include "app/data/remote/profile_remote_data_source_impl.h"

namespace tandrel {

QCoro::Task<GetProfileResponse> ProfileLocalDataSourceImpl::getProfile() {
    const auto cached =
        StorageBox::open().read(QString::fromLatin1(ProfileRemoteDataSourceImpl::kCacheKey));
    if (!cached || !cached->is_object()) {
        throw std::invalid_argument("no cached profile");
    }
    co_return GetProfileResponse::fromJson(*cached);
}

}  // namespace tandrel
