#include "pupil/SystemSpeaker.h"
#include <QLocale>
#include <QTextToSpeech>
#include <QTimer>
#include <QVoice>
#include <locale.h>

// The worker of SystemSpeaker, living in its thread: it owns the engine, whose
// start and every call run there.
class SpeechWorker : public QObject
{
    Q_OBJECT
public:
    // Finds an engine with a Russian voice and reports it by Opened.
    void Open();
    void Say(const QString &Text);
    void Stop();

Q_SIGNALS:
    void Opened(const QString &Unavailable, const QString &VoiceName);
    void Spoken();
    // The engine found cannot read after all; Unavailable says why.
    void Failed(const QString &Unavailable);

private:
    void EngineStateChanged(QTextToSpeech::State State);
    void SilenceTooLong();

    QTextToSpeech *FEngine = nullptr;
    QTimer *FSilence = nullptr; // runs while the text last sent has not ended
    bool FSpeaking = false;     // the text last sent has been started and not yet ended
};

namespace {

const QString SpeechDispatcherEngine = QStringLiteral("speechd");

bool IsRussian(const QLocale &Locale)
{
    return Locale.language() == QLocale::Russian;
}

// The engines in the order they are tried: speech-dispatcher's first, since it
// gives the voices the user has set up for the desktop.
QStringList EnginesToTry()
{
    QStringList engines = QTextToSpeech::availableEngines();
    if (engines.removeAll(SpeechDispatcherEngine) > 0)
        engines.prepend(SpeechDispatcherEngine);
    return engines;
}

} // namespace

int PreferredVoice(const QStringList &RussianVoiceNames)
{
    static const QString EspeakName = QStringLiteral("Russian");
    for (int i = 0; i < RussianVoiceNames.size(); ++i) {
        const QString &name = RussianVoiceNames[i];
        const bool espeak = name == EspeakName || name.startsWith(EspeakName + u'+')
                            || name.startsWith(EspeakName + QStringLiteral(" ("));
        if (!espeak)
            return i;
    }
    return -1;
}

QByteArray SpeechServerLocale()
{
    // newlocale() reads LC_ALL, LC_* and LANG as the server's setlocale() will.
    if (const locale_t own = newlocale(LC_ALL_MASK, "", locale_t(nullptr))) {
        freelocale(own);
        return QByteArray();
    }
    static const QByteArray Utf8 = QByteArrayLiteral("C.UTF-8");
    if (const locale_t utf8 = newlocale(LC_ALL_MASK, Utf8.constData(), locale_t(nullptr))) {
        freelocale(utf8);
        return Utf8;
    }
    return QByteArrayLiteral("C");
}

int SilenceLimitMs(const QString &Text)
{
    constexpr int StartMs = 8000;   // starting the voice and the sound output
    constexpr int PerCharMs = 150;  // under 7 characters a second; voices read about 15
    return StartMs + PerCharMs * int(Text.size());
}

QString JoinPhrases(const QStringList &Phrases)
{
    static const QString StopMarks = QStringLiteral(".?!…");
    QStringList closed;
    for (const QString &phrase : Phrases) {
        const QString text = phrase.trimmed();
        if (text.isEmpty())
            continue;
        closed.append(StopMarks.contains(text.back()) ? text : text + u'.');
    }
    return closed.join(u' ');
}

void SpeechWorker::Open()
{
    const QStringList engines = EnginesToTry();
    QString unavailable = engines.isEmpty() ? SpeechNoEngine : SpeechNoRussianVoice;
    for (const QString &name : engines) {
        auto *engine = new QTextToSpeech(name, this);
        if (engine->state() == QTextToSpeech::Error) {
            unavailable = SpeechEngineFailed;
            delete engine;
            continue;
        }
        const QList<QLocale> locales = engine->availableLocales();
        const auto russian = std::find_if(locales.begin(), locales.end(), IsRussian);
        if (russian == locales.end()) {
            delete engine;
            continue;
        }
        engine->setLocale(*russian);
        QList<QVoice> voices;
        for (const QVoice &voice : engine->availableVoices())
            if (IsRussian(voice.locale()))
                voices.append(voice);
        QStringList names;
        for (const QVoice &voice : std::as_const(voices))
            names.append(voice.name());
        const int preferred = PreferredVoice(names);
        if (preferred >= 0)
            engine->setVoice(voices[preferred]);
        else if (!IsRussian(engine->voice().locale()) && !voices.isEmpty())
            engine->setVoice(voices.front());
        FEngine = engine;
        connect(FEngine, &QTextToSpeech::stateChanged, this, &SpeechWorker::EngineStateChanged);
        FSilence = new QTimer(this);
        FSilence->setSingleShot(true);
        connect(FSilence, &QTimer::timeout, this, &SpeechWorker::SilenceTooLong);
        Q_EMIT Opened(QString(), FEngine->voice().name());
        return;
    }
    Q_EMIT Opened(unavailable, QString());
}

void SpeechWorker::Say(const QString &Text)
{
    if (!FEngine || Text.isEmpty())
        return;
    FSpeaking = false; // an end still to come belongs to the text this one replaces
    FEngine->say(Text);
    if (FEngine->state() != QTextToSpeech::Error)
        FSilence->start(SilenceLimitMs(Text));
}

void SpeechWorker::Stop()
{
    FSpeaking = false;
    if (FEngine) {
        FSilence->stop();
        FEngine->stop();
    }
}

void SpeechWorker::EngineStateChanged(QTextToSpeech::State State)
{
    if (State == QTextToSpeech::Error) {
        FSpeaking = false;
        FSilence->stop();
        const bool playback = FEngine->errorReason() == QTextToSpeech::ErrorReason::Playback;
        Q_EMIT Failed(playback ? SpeechNoSound : SpeechEngineFailed);
    } else if (State == QTextToSpeech::Speaking) {
        FSpeaking = true;
    } else if (FSpeaking) {
        FSpeaking = false;
        if (State == QTextToSpeech::Ready) {
            FSilence->stop();
            Q_EMIT Spoken();
        }
    }
}

// speech-dispatcher that cannot open its sound output says nothing to its
// client: the text begins and never ends.
void SpeechWorker::SilenceTooLong()
{
    FSpeaking = false;
    FEngine->stop();
    Q_EMIT Failed(SpeechNoSound);
}

SystemSpeaker::SystemSpeaker(QObject *Parent)
    : Speaker(Parent)
{
    FThread.setObjectName(QStringLiteral("Speech"));
}

SystemSpeaker::~SystemSpeaker()
{
    if (FThread.isRunning()) {
        FThread.quit();
        FThread.wait();
    }
}

void SystemSpeaker::Prepare()
{
    if (FWorker)
        return;
    FSearching = true;
    // Set before the thread starts: the engine starts its server from there.
    const QByteArray serverLocale = SpeechServerLocale();
    if (!serverLocale.isEmpty())
        qputenv("LC_ALL", serverLocale);
    FWorker = new SpeechWorker;
    FWorker->moveToThread(&FThread);
    connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
    connect(FWorker, &SpeechWorker::Opened, this, [this](const QString &Unavailable, const QString &VoiceName) {
        FSearching = false;
        FUnavailable = Unavailable;
        FVoiceName = VoiceName;
        Q_EMIT AvailabilityChanged();
    });
    connect(FWorker, &SpeechWorker::Spoken, this, &SystemSpeaker::Spoken);
    connect(FWorker, &SpeechWorker::Failed, this, [this](const QString &Unavailable) {
        if (!FUnavailable.isEmpty())
            return;
        FUnavailable = Unavailable;
        Q_EMIT AvailabilityChanged();
    });
    FThread.start();
    QMetaObject::invokeMethod(FWorker, &SpeechWorker::Open, Qt::QueuedConnection);
}

void SystemSpeaker::Say(const QStringList &Phrases)
{
    if (!FWorker || !FUnavailable.isEmpty())
        return;
    const QString text = JoinPhrases(Phrases);
    QMetaObject::invokeMethod(FWorker, [worker = FWorker, text] { worker->Say(text); }, Qt::QueuedConnection);
}

void SystemSpeaker::Stop()
{
    if (!FWorker || !FUnavailable.isEmpty())
        return;
    QMetaObject::invokeMethod(FWorker, &SpeechWorker::Stop, Qt::QueuedConnection);
}

#include "SystemSpeaker.moc"
