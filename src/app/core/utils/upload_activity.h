#pragma once

#include <QObject>
#include <QString>
#include <map>

namespace tandrel {

// What the upload queues of the file tabs are doing, summed for the tray. Each queue reports
// its own counts under its list key.
class UploadActivity : public QObject {
    Q_OBJECT
  public:
    struct Counts {
        int total = 0;    // records the queue holds that have not failed
        int done = 0;     // of those, stored
        int percent = 0;  // of the record being posted
        bool working = false;
        int failed = 0;

        bool operator==(const Counts&) const = default;
    };

    static UploadActivity& instance();

    void report(const QString& listKey, const Counts& counts);
    void forget(const QString& listKey);
    Counts summary() const;

  signals:
    void changed();

  private:
    std::map<QString, Counts> queues_;
};

}  // namespace tandrel
