#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include <nlohmann/json.hpp>

namespace tandrel::standin {

// The requests the stand-in received (test controls excepted), oldest first.
class RequestLog {
  public:
    static constexpr std::size_t kCapacity = 5000;

    void add(nlohmann::ordered_json entry);
    nlohmann::ordered_json list(std::int64_t afterSeq) const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::deque<nlohmann::ordered_json> entries_;
    std::int64_t nextSeq_ = 1;
};

}  // namespace tandrel::standin
