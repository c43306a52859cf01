#pragma once

#include <QString>

#include "libload/pulse_api.h"

namespace tandrel {

// A connection to the sound server (PulseAudio, or PipeWire through its PulseAudio interface)
// served by a thread of its own. Callbacks run on that thread with the loop locked.
class PulseConnection {
  public:
    // Connects, blocking until the server answers; throws RecorderError (SOUND_UNAVAILABLE).
    explicit PulseConnection(const char* clientName);
    ~PulseConnection();

    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    pa_context* context() const { return context_; }
    pa_threaded_mainloop* loop() const { return loop_; }
    // Waits with the loop locked until a callback signals; the lock is released meanwhile.
    void wait() const;
    // Wakes wait().
    void signal() const;
    // Waits for an operation to complete and lets go of it.
    void await(pa_operation* operation) const;
    // The server's last error, in words.
    QString lastError() const;

    // Holds the loop's lock for a scope.
    class Lock {
      public:
        explicit Lock(const PulseConnection& connection);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        pa_threaded_mainloop* loop_;
    };

  private:
    static void onContextState(pa_context* context, void* self);
    // Empty on success, else why not.
    QString connectLocked();
    void close();

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
};

}  // namespace tandrel
