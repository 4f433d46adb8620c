#pragma once
// The print-menu parameter object of a screen: its PrintID and where its
// datasets come from. It lives as long as the screen.

#include "core/ReportDataset.h"

#include <QObject>
#include <functional>

class QWidget;

class TMPonChick : public QObject {
    Q_OBJECT
public:
    using DatasetProvider = std::function<QList<ReportDataset>()>;
    explicit TMPonChick(int printID, QObject *parent = nullptr) : QObject(parent), m_printID(printID) {}

    int printID() const { return m_printID; }
    void setPrintID(int id) { m_printID = id; }
    // The screen's datasets under their Chinese names, each with its current
    // row; asked for at the moment of printing so they are up to date.
    void setDatasetProvider(DatasetProvider provider) { m_provider = std::move(provider); }
    QList<ReportDataset> datasets() const { return m_provider ? m_provider() : QList<ReportDataset>(); }
    // Parent window of the preview.
    void setWindow(QWidget *window) { m_window = window; }
    QWidget *window() const { return m_window; }

private:
    int m_printID;
    DatasetProvider m_provider;
    QWidget *m_window = nullptr;
};
