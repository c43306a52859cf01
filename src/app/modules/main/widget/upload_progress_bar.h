#pragma once

#include <QWidget>

namespace tandrel {

// The rounded bar of a record being uploaded: filled to the percentage rounded to one
// significant digit, labelled with the whole percentage.
class UploadProgressBar : public QWidget {
    Q_OBJECT
  public:
    explicit UploadProgressBar(QWidget* parent = nullptr);

    void setCountUpload(double countUpload);
    double fill() const { return fill_; }
    QString label() const { return label_; }

    // "36%" for 36.0.
    static QString labelFor(double countUpload);
    // countUpload / 100 with one significant digit: 0.37 gives 0.4, 0.04 stays 0.04.
    static double fillFor(double countUpload);

    QSize sizeHint() const override { return {400, 20}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    double fill_ = 0.0;
    QString label_;
};

}  // namespace tandrel
