#pragma once

#include <QImage>
#include <QWidget>
#include <vector>

class QButtonGroup;

namespace tandrel {

class CropCanvas;

// The cropping page: the image with a movable, resizable frame and a choice of aspect ratios
// (free at first, the image's own, the usual ones, then the extra ones given). Enter or "Done"
// crops; Esc or "Cancel" leaves without a result.
class ImageCropper : public QWidget {
    Q_OBJECT
  public:
    struct Ratio {
        QString label;
        // width / height; 0 for free, -1 for the image's own.
        double value;
    };

    static std::vector<Ratio> standardRatios();

    ImageCropper(QImage image, const std::vector<Ratio>& extraRatios, QWidget* parent = nullptr);

    CropCanvas* canvas() const { return canvas_; }
    const std::vector<Ratio>& ratios() const { return ratios_; }
    void selectRatio(int index);
    // The image inside the frame.
    QImage croppedImage() const;
    void confirm();
    void cancel();

  signals:
    void cropped(const QImage& image);
    void cancelled();

  private:
    std::vector<Ratio> ratios_;
    CropCanvas* canvas_;
    QButtonGroup* ratioButtons_;
    bool finished_ = false;
};

}  // namespace tandrel
