#pragma once

#include <QColor>
#include <QWidget>
#include <functional>
#include <vector>

class QGridLayout;

namespace tandrel {

// The black settings panel of the editor: rows of a white label and a control three times as
// wide (slider, hue slider or switch). Rows with the same keys as before are only updated, so a
// control being dragged is never rebuilt under the pointer.
class EditSettingsPanel : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kMaxWidth = 400;

    struct Row {
        enum class Kind { Slider, Hue, Switch };

        QString key;
        QString label;
        Kind kind = Kind::Slider;
        double minimum = 0;
        double maximum = 0;
        double value = 0;                     // slider
        QColor color;                         // hue slider
        bool on = false;                      // switch
        std::function<void(double)> onValue;  // slider value or hue
        std::function<void(bool)> onToggle;

        static Row slider(QString key, QString label, double minimum, double maximum, double value,
                          std::function<void(double)> onValue);
        static Row hue(QString key, QString label, QColor color, std::function<void(double)> onHue);
        static Row toggle(QString key, QString label, bool on, std::function<void(bool)> onToggle);
    };

    explicit EditSettingsPanel(QWidget* parent = nullptr);

    void setRows(std::vector<Row> rows);
    QStringList rowKeys() const;
    QStringList rowLabels() const;
    QWidget* controlOf(const QString& key) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void rebuild();
    void updateValues();
    QWidget* makeControl(int index);

    QGridLayout* grid_;
    std::vector<Row> rows_;
    std::vector<QWidget*> labels_;
    std::vector<QWidget*> controls_;
};

}  // namespace tandrel
