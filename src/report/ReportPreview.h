#pragma once
// The preview window: pages, zoom, page navigation, print through the system
// print dialog, export to PDF and to PNG / JPEG (one file per page).

#include "ReportDocument.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;
class QAction;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(const ReportDocument &document, QWidget *parent = nullptr);

    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }
    void setPage(int index);
    void setZoom(double zoom);
    // Both return true when a file was written.
    bool exportPdf();
    bool exportImages();
    void print();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();
    ReportDocument m_doc;
    int m_page = 0;
    double m_zoom = 1.0;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QAction *m_first = nullptr, *m_prior = nullptr, *m_next = nullptr, *m_last = nullptr;
};
