#pragma once

#include <QWidget>

namespace tandrel {

// The primary-coloured app bar: a back button when the route can go back, the centred title.
class CustomAppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    explicit CustomAppBar(const QString& title, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace tandrel
