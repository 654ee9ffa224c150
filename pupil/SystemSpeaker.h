#pragma once
#include "pupil/Speaker.h"
#include <QThread>

class SpeechWorker;

// Texts of a speaker that cannot read, shown as the speaker button's hint.
inline const QString SpeechSearching = QStringLiteral("Поиск голоса для чтения вслух…");
inline const QString SpeechNoEngine =
    QStringLiteral("Чтение вслух недоступно: не установлена программа синтеза речи.");
inline const QString SpeechEngineFailed =
    QStringLiteral("Чтение вслух недоступно: программа синтеза речи не отвечает.");
inline const QString SpeechNoRussianVoice =
    QStringLiteral("Чтение вслух недоступно: не установлен русский голос.");
inline const QString SpeechNoSound = QStringLiteral("Чтение вслух недоступно: нет вывода звука.");

// The locale a speech server started by the engine should run in, or an empty
// value when the environment's own will do. The engine starts speech-dispatcher
// with this program's environment, and speech-dispatcher refuses to start when
// the locale the environment names is not installed (LANG=en_US.UTF-8 on a
// system that has only ru_RU and C): it is then started in C.UTF-8, which
// changes nothing in its voices.
QByteArray speechServerLocale();

// How long a text may take to be read before its silence means that the engine
// cannot play: speech-dispatcher whose sound output fails (no sound card, no
// sound server) reports nothing and leaves the text unfinished. Generous enough
// for the slowest voice a pupil would listen to.
int silenceLimitMs(const QString &text);

// Which of a speech engine's Russian voices to use: the first one that is not one
// of espeak-ng's own ("Russian", "Russian+Anna", "Russian (Latvia)"), since any
// other was installed for its better sound; -1 when all are espeak-ng's, so the
// engine's own choice stays.
int preferredVoice(const QStringList &russianVoiceNames);

// Phrases as one text for an engine that reads one text at a time: each phrase is
// closed with a full stop unless it already ends in a stop mark, so the voice
// pauses between them.
QString joinPhrases(const QStringList &phrases);

// The system's speech: Qt's text-to-speech (on Debian speech-dispatcher with
// espeak-ng) reading in a Russian voice. An engine takes seconds to start and list
// its voices, so it lives in a thread of its own and is looked for only on the
// first prepare(); until it is found unavailable() says so. When the engine
// turns out not to play (an error, or a text that never ends), unavailable()
// says so from then on.
class SystemSpeaker : public Speaker
{
    Q_OBJECT
public:
    explicit SystemSpeaker(QObject *parent = nullptr);
    ~SystemSpeaker() override; // waits for a search that is under way

    // Starts looking for an engine and a Russian voice; only the first call acts.
    void prepare() override;
    QString unavailable() const override { return m_unavailable; }
    void say(const QStringList &phrases) override;
    void stop() override;

    bool searching() const { return m_searching; }
    QString voiceName() const { return m_voiceName; }

Q_SIGNALS:
    // A text sent by say was read to its end.
    void spoken();

private:
    QThread m_thread;
    SpeechWorker *m_worker = nullptr;
    bool m_searching = false;
    QString m_unavailable = SpeechSearching;
    QString m_voiceName;
};
