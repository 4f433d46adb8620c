#pragma once
// The preview window of every printout, reports and printed grids alike:
// pages, zoom (fit width, whole page, fixed steps), page navigation, print
// through the system print dialog, export to PDF and to PNG / JPEG (one file
// per page).

#include "PreviewPages.h"
#include "ReportDocument.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QAction;

class ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreview(const ReportDocument &document, QWidget *parent = nullptr);
    explicit ReportPreview(std::shared_ptr<const PreviewPages> pages, QWidget *parent = nullptr);

    enum Fit { FixedZoom, FitWidth, FitPage };

    const PreviewPages &pages() const { return *m_pages; }
    int currentPage() const { return m_page; }
    double zoom() const { return m_zoom; }
    Fit fit() const { return m_fit; }
    void setPage(int index);
    void setZoom(double zoom);
    void setFit(Fit fit);
    // Both return true when a file was written.
    bool exportPdf();
    bool exportImages();
    void print();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void refresh();
    double fittedZoom() const;
    std::shared_ptr<const PreviewPages> m_pages;
    int m_page = 0;
    double m_zoom = 1.0;
    Fit m_fit = FixedZoom;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_image = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QAction *m_first = nullptr, *m_prior = nullptr, *m_next = nullptr, *m_last = nullptr;
};
