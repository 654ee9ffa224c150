/*
 * Reads text aloud through Qt's text-to-speech in a thread of its own. TSystemSpeaker::Prepare
 * creates the worker once, moves it to that thread and queues Open, which keeps the first engine
 * that offers a Russian locale and reports, through Opened, either its voice or why no engine will
 * do. Say and Stop do nothing while FUnavailable is not empty, and the Opened handler sets it. Say
 * joins the phrases into one text and queues it to the worker, whose Spoken is forwarded when the
 * engine goes from Speaking back to Ready.
 */
#include "pupil/SystemSpeech.h"
#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>

// The worker of TSystemSpeaker, living in its thread: it owns the engine, whose
// start and every call run there.
class TSpeechWorker : public QObject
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

private:
    void EngineStateChanged(QTextToSpeech::State State);

    QTextToSpeech *FEngine = nullptr;
    // Say and Stop clear it and so does the end of a text, so Spoken comes only for a text whose
    // start was seen.
    bool FSpeaking = false; // the text last sent has been started and not yet ended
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
    // A positive count means the engine is present, so it is moved to the front and the others
    // keep their order: ["flite", "speechd"] becomes ["speechd", "flite"].
    if (engines.removeAll(SpeechDispatcherEngine) > 0)
        engines.prepend(SpeechDispatcherEngine);
    return engines;
}

} // namespace

// "Russian+Anna" and "Russian (Latvia)" count as espeak-ng's, so ["Russian", "Irina"] gives 1, and
// an empty list gives -1.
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

QString JoinPhrases(const QStringList &Phrases)
{
    static const QString StopMarks = QStringLiteral(".?!…");
    QStringList closed;
    for (const QString &phrase : Phrases) {
        const QString text = phrase.trimmed();
        if (text.isEmpty())
            continue;
        // back() is reached only for a non-empty text. For [" Привет ", "", "Как дела?"] the
        // result is "Привет. Как дела?".
        closed.append(StopMarks.contains(text.back()) ? text : text + u'.');
    }
    return closed.join(u' ');
}

void TSpeechWorker::Open()
{
    const QStringList engines = EnginesToTry();
    // An engine that fails to start replaces this reason with SpeechEngineFailed, and a later
    // engine without Russian leaves that reason in place.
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
        // names runs in step with voices, so the index picks the same voice. With no preferred
        // voice, the engine's own voice stays if it is Russian; otherwise the first Russian voice
        // is taken, if there is one.
        if (preferred >= 0)
            engine->setVoice(voices[preferred]);
        else if (!IsRussian(engine->voice().locale()) && !voices.isEmpty())
            engine->setVoice(voices.front());
        FEngine = engine;
        connect(FEngine, &QTextToSpeech::stateChanged, this, &TSpeechWorker::EngineStateChanged);
        // An empty reason tells the speaker that reading is available.
        Q_EMIT Opened(QString(), FEngine->voice().name());
        return;
    }
    Q_EMIT Opened(unavailable, QString());
}

void TSpeechWorker::Say(const QString &Text)
{
    if (!FEngine || Text.isEmpty())
        return;
    FSpeaking = false; // an end still to come belongs to the text this one replaces
    FEngine->say(Text);
}

void TSpeechWorker::Stop()
{
    FSpeaking = false;
    if (FEngine)
        FEngine->stop();
}

void TSpeechWorker::EngineStateChanged(QTextToSpeech::State State)
{
    if (State == QTextToSpeech::Speaking) {
        FSpeaking = true;
    } else if (FSpeaking) {
        FSpeaking = false;
        if (State == QTextToSpeech::Ready)
            Q_EMIT Spoken();
    }
}

TSystemSpeaker::TSystemSpeaker(QObject *Parent)
    : TSpeaker(Parent)
{
    FThread.setObjectName(QStringLiteral("Speech"));
}

TSystemSpeaker::~TSystemSpeaker()
{
    // quit lets a queued Open finish first and wait blocks until it has. The finished signal then
    // has the worker deleted.
    if (FThread.isRunning()) {
        FThread.quit();
        FThread.wait();
    }
}

void TSystemSpeaker::Prepare()
{
    if (FWorker)
        return;
    FSearching = true;
    FWorker = new TSpeechWorker;
    FWorker->moveToThread(&FThread);
    // The worker has no parent, so it is deleted only through this connection.
    connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
    connect(FWorker, &TSpeechWorker::Opened, this, [this](const QString &Unavailable, const QString &VoiceName) {
        FSearching = false;
        FUnavailable = Unavailable;
        FVoiceName = VoiceName;
        Q_EMIT AvailabilityChanged();
    });
    connect(FWorker, &TSpeechWorker::Spoken, this, &TSystemSpeaker::Spoken);
    FThread.start();
    // Queued, so Open runs in the worker's thread once it has started.
    QMetaObject::invokeMethod(FWorker, &TSpeechWorker::Open, Qt::QueuedConnection);
}

void TSystemSpeaker::Say(const QStringList &Phrases)
{
    if (!FWorker || !FUnavailable.isEmpty())
        return;
    const QString text = JoinPhrases(Phrases);
    // The text is copied into the call, which runs in the worker's thread.
    QMetaObject::invokeMethod(FWorker, [worker = FWorker, text] { worker->Say(text); }, Qt::QueuedConnection);
}

void TSystemSpeaker::Stop()
{
    if (!FWorker || !FUnavailable.isEmpty())
        return;
    // Does nothing while the speaker is unavailable, as Say does.
    QMetaObject::invokeMethod(FWorker, &TSpeechWorker::Stop, Qt::QueuedConnection);
}

#include "SystemSpeech.moc"
