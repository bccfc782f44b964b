// One key of the on-screen keyboard: an invisible push button laid over the
// keyboard picture that paints the current layout's two symbols over the
// printed key cap.
#pragma once

#include <QPushButton>
#include <QString>

class KeyButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KeyButton(QWidget *parent = nullptr);

    void set_key_name(const QString &name);
    QString get_key_name() const;
    void set_custom_symbol(const QString &normal, const QString &shift);
    // The key's id and the label printed on its cap; with the symbols, its
    // name for a screen reader.
    void set_cap(int id, const QString &cap);

    QString normal_symbol() const { return m_normalSymbol; }
    QString shift_symbol() const { return m_shiftSymbol; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void update_accessible_text();

    int m_id = -1;
    QString m_cap;
    QString m_keyName;
    QString m_normalSymbol;
    QString m_shiftSymbol;
};
