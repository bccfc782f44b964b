// A receiving X client for the typing tests, in a process of its own as any
// application would be: a plain text editor that takes the input focus and
// mirrors its text into OUTFILE after every change. Once its window holds
// the focus it writes OUTFILE.focus.
//   vk_typing_target OUTFILE
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTimer>

static void save(const QString &path, const QByteArray &data)
{
    QSaveFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(data);
        f.commit();
    }
}

class Target : public QPlainTextEdit
{
public:
    explicit Target(const QString &out) : m_out(out)
    {
        connect(this, &QPlainTextEdit::textChanged, this,
                [this] { save(m_out, toPlainText().toUtf8()); });
    }

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        QPlainTextEdit::focusInEvent(e);
        save(m_out + QStringLiteral(".focus"), "1");
    }

private:
    QString m_out;
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    Target edit(QString::fromLocal8Bit(argv[1]));
    edit.setWindowTitle(QStringLiteral("typing target"));
    edit.setGeometry(20, 20, 400, 200);
    edit.show();
    // No window manager runs under the test server: Qt then gives a window
    // the X input focus itself when asked to activate it.
    QTimer::singleShot(0, &edit, [&edit] { edit.activateWindow(); });
    return app.exec();
}
