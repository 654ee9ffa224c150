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
    // Finds an engine with a Russian voice and reports it by opened.
    void open();
    void say(const QString &text);
    void stop();

Q_SIGNALS:
    void opened(const QString &unavailable, const QString &voiceName);
    void spoken();
    // The engine found cannot read after all; unavailable says why.
    void failed(const QString &unavailable);

private:
    void engineStateChanged(QTextToSpeech::State state);
    void silenceTooLong();

    QTextToSpeech *m_engine = nullptr;
    QTimer *m_silenceTimer = nullptr; // runs while the text last sent has not ended
    bool m_speaking = false;     // the text last sent has been started and not yet ended
};

namespace {

const QString SpeechDispatcherEngine = QStringLiteral("speechd");

bool isRussian(const QLocale &locale)
{
    return locale.language() == QLocale::Russian;
}

// The engines in the order they are tried: speech-dispatcher's first, since it
// gives the voices the user has set up for the desktop.
QStringList enginesToTry()
{
    QStringList engines = QTextToSpeech::availableEngines();
    if (engines.removeAll(SpeechDispatcherEngine) > 0)
        engines.prepend(SpeechDispatcherEngine);
    return engines;
}

} // namespace

int preferredVoice(const QStringList &russianVoiceNames)
{
    static const QString EspeakName = QStringLiteral("Russian");
    for (int i = 0; i < russianVoiceNames.size(); ++i) {
        const QString &name = russianVoiceNames[i];
        const bool espeak = name == EspeakName || name.startsWith(EspeakName + u'+')
                            || name.startsWith(EspeakName + QStringLiteral(" ("));
        if (!espeak)
            return i;
    }
    return -1;
}

QByteArray speechServerLocale()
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

int silenceLimitMs(const QString &text)
{
    constexpr int StartMs = 8000;   // starting the voice and the sound output
    constexpr int PerCharMs = 150;  // under 7 characters a second; voices read about 15
    return StartMs + PerCharMs * int(text.size());
}

QString joinPhrases(const QStringList &phrases)
{
    static const QString StopMarks = QStringLiteral(".?!…");
    QStringList closed;
    for (const QString &phrase : phrases) {
        const QString text = phrase.trimmed();
        if (text.isEmpty())
            continue;
        closed.append(StopMarks.contains(text.back()) ? text : text + u'.');
    }
    return closed.join(u' ');
}

void SpeechWorker::open()
{
    const QStringList engines = enginesToTry();
    QString unavailable = engines.isEmpty() ? SpeechNoEngine : SpeechNoRussianVoice;
    for (const QString &name : engines) {
        auto *engine = new QTextToSpeech(name, this);
        if (engine->state() == QTextToSpeech::Error) {
            unavailable = SpeechEngineFailed;
            delete engine;
            continue;
        }
        const QList<QLocale> locales = engine->availableLocales();
        const auto russian = std::find_if(locales.begin(), locales.end(), isRussian);
        if (russian == locales.end()) {
            delete engine;
            continue;
        }
        engine->setLocale(*russian);
        QList<QVoice> voices;
        for (const QVoice &voice : engine->availableVoices())
            if (isRussian(voice.locale()))
                voices.append(voice);
        QStringList names;
        for (const QVoice &voice : std::as_const(voices))
            names.append(voice.name());
        const int preferred = preferredVoice(names);
        if (preferred >= 0)
            engine->setVoice(voices[preferred]);
        else if (!isRussian(engine->voice().locale()) && !voices.isEmpty())
            engine->setVoice(voices.front());
        m_engine = engine;
        connect(m_engine, &QTextToSpeech::stateChanged, this, &SpeechWorker::engineStateChanged);
        m_silenceTimer = new QTimer(this);
        m_silenceTimer->setSingleShot(true);
        connect(m_silenceTimer, &QTimer::timeout, this, &SpeechWorker::silenceTooLong);
        Q_EMIT opened(QString(), m_engine->voice().name());
        return;
    }
    Q_EMIT opened(unavailable, QString());
}

void SpeechWorker::say(const QString &text)
{
    if (!m_engine || text.isEmpty())
        return;
    m_speaking = false; // an end still to come belongs to the text this one replaces
    m_engine->say(text);
    if (m_engine->state() != QTextToSpeech::Error)
        m_silenceTimer->start(silenceLimitMs(text));
}

void SpeechWorker::stop()
{
    m_speaking = false;
    if (m_engine) {
        m_silenceTimer->stop();
        m_engine->stop();
    }
}

void SpeechWorker::engineStateChanged(QTextToSpeech::State state)
{
    if (state == QTextToSpeech::Error) {
        m_speaking = false;
        m_silenceTimer->stop();
        const bool playback = m_engine->errorReason() == QTextToSpeech::ErrorReason::Playback;
        Q_EMIT failed(playback ? SpeechNoSound : SpeechEngineFailed);
    } else if (state == QTextToSpeech::Speaking) {
        m_speaking = true;
    } else if (m_speaking) {
        m_speaking = false;
        if (state == QTextToSpeech::Ready) {
            m_silenceTimer->stop();
            Q_EMIT spoken();
        }
    }
}

// speech-dispatcher that cannot open its sound output says nothing to its
// client: the text begins and never ends.
void SpeechWorker::silenceTooLong()
{
    m_speaking = false;
    m_engine->stop();
    Q_EMIT failed(SpeechNoSound);
}

SystemSpeaker::SystemSpeaker(QObject *parent)
    : Speaker(parent)
{
    m_thread.setObjectName(QStringLiteral("Speech"));
}

SystemSpeaker::~SystemSpeaker()
{
    if (m_thread.isRunning()) {
        m_thread.quit();
        m_thread.wait();
    }
}

void SystemSpeaker::prepare()
{
    if (m_worker)
        return;
    m_searching = true;
    // Set before the thread starts: the engine starts its server from there.
    const QByteArray serverLocale = speechServerLocale();
    if (!serverLocale.isEmpty())
        qputenv("LC_ALL", serverLocale);
    m_worker = new SpeechWorker;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &SpeechWorker::opened, this, [this](const QString &unavailable, const QString &voiceName) {
        m_searching = false;
        m_unavailable = unavailable;
        m_voiceName = voiceName;
        Q_EMIT availabilityChanged();
    });
    connect(m_worker, &SpeechWorker::spoken, this, &SystemSpeaker::spoken);
    connect(m_worker, &SpeechWorker::failed, this, [this](const QString &unavailable) {
        if (!m_unavailable.isEmpty())
            return;
        m_unavailable = unavailable;
        Q_EMIT availabilityChanged();
    });
    m_thread.start();
    QMetaObject::invokeMethod(m_worker, &SpeechWorker::open, Qt::QueuedConnection);
}

void SystemSpeaker::say(const QStringList &phrases)
{
    if (!m_worker || !m_unavailable.isEmpty())
        return;
    const QString text = joinPhrases(phrases);
    QMetaObject::invokeMethod(m_worker, [worker = m_worker, text] { worker->say(text); }, Qt::QueuedConnection);
}

void SystemSpeaker::stop()
{
    if (!m_worker || !m_unavailable.isEmpty())
        return;
    QMetaObject::invokeMethod(m_worker, &SpeechWorker::stop, Qt::QueuedConnection);
}

#include "SystemSpeaker.moc"
