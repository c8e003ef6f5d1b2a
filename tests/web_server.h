#pragma once

// The tests' own web server (web_server.py), started once for a test program, serving
// tests/results_files/iso_no_header.csv as draws.csv: HTTP, HTTPS with a certificate of a test
// authority (trusted through CURL_CA_BUNDLE), a self-signed certificate and an expired one.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The server, started once for the test program, and the ports it serves on.
class WebServer {
public:
    static WebServer& Get()
    {
        static WebServer server;
        return server;
    }

    bool running() const { return m_ports.contains(QLatin1String("http")); }
    QString Address(const char* server, const char* path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(QLatin1String(server) == QLatin1String("http") ? "http" : "https")
            .arg(m_ports.value(QLatin1String(server)).toInt())
            .arg(QLatin1String(path));
    }
    int Port(const char* server) const { return m_ports.value(QLatin1String(server)).toInt(); }
    QString authority() const { return m_ports.value(QLatin1String("ca")).toString(); }
    QString error() const { return m_error; }

private:
    WebServer()
    {
        QFile::copy(QStringLiteral(TG_RESULTS_FILES "/iso_no_header.csv"),
            m_root.filePath(QStringLiteral("draws.csv")));
        m_process.start(QStringLiteral(TG_PYTHON3),
            { QStringLiteral(TG_WEB_SERVER), m_root.path(), m_certificates.path() });
        // Its first line says where it serves; it makes its certificates first.
        for (int waited = 0; waited < 30 && !m_process.canReadLine(); ++waited)
            m_process.waitForReadyRead(1000);
        m_ports = QJsonDocument::fromJson(m_process.readLine()).object();
        m_error = QString::fromUtf8(m_process.readAllStandardError());
    }
    ~WebServer()
    {
        m_process.closeWriteChannel(); // it serves until its standard input ends
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }

    QTemporaryDir m_root;
    QTemporaryDir m_certificates;
    QProcess m_process;
    QJsonObject m_ports;
    QString m_error;
};
