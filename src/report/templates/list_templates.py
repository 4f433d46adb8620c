"""The delivered templates of the print menus that had none: the goods,
client and supplier lists and the quotation, contract, income-and-expense
and write-off searches print every row of their list (the grid's rows, in
its order); the income-and-expense and invoice sign-off registers print the
document the screen stands on with its lines. Built by make_templates.py;
the helpers come from there and from register_templates.py."""

from make_templates import text, line, band, template, BLUE, GREY, GRID, W
from register_templates import firm_head, form, signatures, footer, LIGHT, DAY, MONEY

WIDE = 273.0   # body width of an A4 landscape page with 12 mm margins
WHITE = '#ffffff'


def landscape(t):
    t['page'] = {'width': 210, 'height': 297, 'orientation': 'landscape', 'margins': [12, 12, 12, 12]}
    return t


def list_report(title, ds, cols, totals=None, wide=True, note=None):
    """A list of every row of `ds`: a title, a table whose columns are
    (caption, expression, relative width, align[, format]) and, under the
    last row, the count and the `totals` (caption, expression, format)."""
    width = WIDE if wide else W
    scale = width / sum(c[2] for c in cols)
    head, cells, x = [], [], 0.0
    for c in cols:
        caption, expr, w, align = c[0], c[1], c[2] * scale, c[3]
        fmt = c[4] if len(c) > 4 else None
        head.append(text(x, 0, w, 7.5, caption, bold=True, align='center', frame='LTRB', fill=BLUE, size=8.5, color=WHITE,
                         wrap=True, padding=0.3))
        cells.append(text(x, 0, w, 6.5, expr, align=align, frame='LTRB', wrap=True, stretch='band', size=8.5, fmt=fmt,
                          padding=0.9))
        x += w
    # The caption of the frame the rules come from is drawn white on blue.
    for o in head:
        o['frameColor'] = WHITE
    summary = '共 [COUNT()] 条'
    tail = [text(0, 0, width, 7, summary, bold=True, frame='LTRB', fill=LIGHT, padding=1)]
    if totals:
        x = width
        for caption, expr, fmt in reversed(totals):
            tail.append(text(x - 42, 0, 42, 7, expr, bold=True, align='right', fmt=fmt, padding=1))
            tail.append(text(x - 42 - 24, 0, 24, 7, caption, bold=True, align='right', color=GREY, padding=0.3))
            x -= 66
    title_objs = [
        text(0, 0, width, 6, '[企业资料.CoCnName]', size=10, bold=True, color=BLUE, align='center', padding=0,
             family='Noto Serif CJK SC'),
        text(0, 6, width, 10, title, size=16, bold=True, align='center', family='Noto Serif CJK SC'),
        text(0, 17, width / 2, 5.5, note or '', size=8, color=GREY, padding=0.3),
        text(width / 2, 17, width / 2, 5.5, '打印日期：[new Date().toISOString().substring(0, 10)]　制表：[操作员资料.OperatorName]',
             size=8, color=GREY, align='right', padding=0.3, fmt=None),
        line(0, 23.5, width, 0, 0.5, BLUE),
    ]
    bands = [
        band('reportTitle', 26, title_objs),
        band('columnHeader', 7.5, head, dataset=ds),
        band('masterData', 6.5, cells, dataset=ds),
        band('dataFooter', 7, tail, dataset=ds),
        band('pageFooter', 8, [
            line(0, 1, width, 0, 0.2, GRID),
            text(0, 2, width / 2, 5, title, size=7, color=GREY, padding=0),
            text(width / 2, 2, width / 2, 5, '第 [Page] 页 / 共 [TotalPages] 页', size=7, color=GREY, align='right', padding=0),
        ]),
    ]
    t = template(title.replace('[', '').replace(']', ''), bands)
    return landscape(t) if wide else t


def seq():
    return '[COUNT() + 1]'


# ------------------------------------------------------------------ goods list (PrintID 0)
def goods():
    d = '商品明细表'
    f = lambda c: '[%s.%s]' % (d, c)
    cols = [('序号', seq(), 10, 'center'), ('商品编号', f('GoodsCode'), 28, 'left'), ('商品名称', f('GoodsName'), 45, 'left'),
            ('类别', f('TypeName'), 24, 'left'), ('商品规格', f('GoodsSpec'), 32, 'left'), ('商品型号', f('GoodsModel'), 28, 'left'),
            ('单位', f('GoodsUnits'), 12, 'center'), ('默认报价', f('GoodsQDPrice'), 20, 'right', MONEY),
            ('入库价', f('GoodsInPrice'), 20, 'right', MONEY), ('供应商', f('GoodsSupplier'), 30, 'left'),
            ('生产厂家', f('GoodsProduct'), 24, 'left')]
    return list_report('商品清单', d, cols)


# ------------------------------------------------------------------ clients and suppliers (PrintIDs 3, 4)
def counterparts(d, title):
    f = lambda c: '[%s.%s]' % (d, c)
    cols = [('序号', seq(), 10, 'center'), ('编号', f('ClientCode'), 24, 'left'), ('单位名称', f('ClientName'), 52, 'left'),
            ('类别', f('TypeName'), 22, 'left'), ('等级', f('ClientGrade'), 14, 'center'), ('联系人', f('ClientContact'), 18, 'left'),
            ('联系人电话', f('ClientContactMP'), 26, 'left'), ('企业电话', f('ClientTel'), 26, 'left'),
            ('联系地址', f('ClientAddress'), 55, 'left'), ('专管操作员', f('ClientSalesman'), 18, 'left')]
    return list_report(title, d, cols)


# ------------------------------------------------------------------ quotation and contract searches (PrintIDs 7, 19)
def document_search(d, title, code_caption, title_caption):
    """One row per line (components indented, their amounts left to their
    line item), as the search grid lists them; documents without lines
    give a row of their own."""
    f = lambda c: '[%s.%s]' % (d, c)
    item = '%s.ItemID == 0' % d
    cols = [('序号', seq(), 8, 'center'), (code_caption, f('QuoACode'), 35, 'left'), ('日期', f('QuoDate'), 20, 'center', DAY),
            ('客户名称', f('ClientName'), 38, 'left'), (title_caption, f('QuoTitle'), 40, 'left'),
            ('商品名称', '[(%s ? "" : "└ ") + %s.QuosGoodsName]' % (item, d), 40, 'left'),
            ('规格型号', '[%s.GoodsSpec] [%s.GoodsModel]' % (d, d), 34, 'left'), ('单位', f('GoodsUnits'), 10, 'center'),
            ('数量', f('QuosNumber'), 14, 'right', 'number:#,##0.##'),
            ('金额', '[%s ? %s.QuosMoney : ""]' % (item, d), 24, 'right', MONEY), ('状态', f('QuoEstate'), 14, 'center')]
    totals = [('项目金额合计', '[SUM(%s ? %s.QuosMoney : 0)]' % (item, d), MONEY)]
    return list_report(title, d, cols, totals, note='每行一个项目或构件（└），金额为项目金额')


# ------------------------------------------------------------------ income and expense search (PrintID 22)
def pay_search():
    d = '收支查询结果'
    f = lambda c: '[%s.%s]' % (d, c)
    cols = [('序号', seq(), 8, 'center'), ('登记编码', f('PrCode'), 34, 'left'), ('收付', f('POrR'), 10, 'center'),
            ('类别', f('PrType'), 20, 'left'), ('单位名称', f('PrComp'), 45, 'left'), ('部门', f('PrResponsiDept'), 18, 'left'),
            ('制单日期', f('PrDate'), 22, 'center', DAY), ('摘要', f('PrsSummary'), 40, 'left'),
            ('发票号码', f('PrsInvoiceNo'), 26, 'left'), ('金额', f('PrsMoney'), 26, 'right', MONEY),
            ('经办人员', f('PrResponsible'), 18, 'left')]
    totals = [('收款合计', '[SUM(%s.POrR == "收款" ? %s.PrsMoney : 0)]' % (d, d), MONEY),
              ('付款合计', '[SUM(%s.POrR == "付款" ? %s.PrsMoney : 0)]' % (d, d), MONEY)]
    return list_report('收支查询结果', d, cols, totals, note='每行一条收支明细')


# ------------------------------------------------------------------ bill write-off (PrintID 24)
def write_offs():
    d = '单据核销列表'
    f = lambda c: '[%s.%s]' % (d, c)
    cols = [('序号', seq(), 8, 'center'), ('登记编码', f('WobACode'), 34, 'left'), ('单据号码', f('WobSCode'), 26, 'left'),
            ('类别', f('WobType'), 18, 'left'), ('往来单位', f('WobComp'), 45, 'left'), ('单据类别', f('WobBillType'), 20, 'left'),
            ('单据日期', f('WobBillDate'), 21, 'center', DAY), ('送货日期', f('WobBillDeliveryDate'), 21, 'center', DAY),
            ('单据状态', f('WobBillEstate'), 20, 'center'), ('业务员', f('WobBillOperation'), 18, 'left'),
            ('核销人员', f('WobWriteOffs'), 18, 'left'), ('核销日期', f('WobWriteOffsDate'), 21, 'center', DAY)]
    return list_report('单据核销清单', d, cols)


# ------------------------------------------------------------------ documents with lines (PrintIDs 10, 11)
def lines_table(ls, spec, formats, totals, capital):
    """The lines of the current document: header, rows, the totals row and
    the amount in capitals. spec: (width, align, caption, expression)."""
    header, cells, x = [], [], 0.0
    for i, (w, align, caption, expr) in enumerate(spec):
        header.append(text(x, 0, w, 7.5, caption, bold=True, align='center', frame='LTRB', fill=BLUE, size=8.5, color=WHITE))
        o = text(x, 0, w, 6.5, expr, align=align, frame='LTRB', wrap=True, stretch='band', size=8.5)
        if i in formats:
            o['format'] = formats[i]
        cells.append(o)
        x += w
    first = min(totals)
    left = sum(w for w, _, _, _ in spec[:first])
    tail = [text(0, 0, left, 7, '合　计', bold=True, align='right', frame='LTRB', fill=LIGHT)]
    x = left
    for i in range(first, len(spec)):
        w = spec[i][0]
        tail.append(text(x, 0, w, 7, totals.get(i, ''), bold=True, align='right', frame='LTRB', fill=LIGHT, fmt=MONEY if i in totals else None))
        x += w
    tail += [text(0, 7, 30, 7, '金额大写', bold=True, align='center', frame='LTRB'),
             text(30, 7, W - 30, 7, '[FloatToCnMoney(%s)]' % capital, bold=True, frame='LTRB')]
    return [band('columnHeader', 7.5, header, dataset=ls), band('masterData', 6.5, cells, dataset=ls),
            band('dataFooter', 14, tail, dataset=ls)]


def pay_and_rec():
    d, ls = '收支登记列表', '收支登记明细表'
    f = lambda c: '[%s.%s]' % (d, c)
    title = '[%s.POrR == "收款" ? "收　款　单" : "付　款　单"]' % d
    head = firm_head(title, d, 'PrCode', 'PrDate', '登记编码：', '制单日期：')
    rows = [
        ([('收　　付', f('POrR'), 1), ('登记类别', f('PrType'), 1), ('所属部门', f('PrResponsiDept'), 1), ('经办人员', f('PrResponsible'), 1)], 8),
        ([('往来单位', f('PrComp'), 2), ('项目名称', f('PrProject'), 1), ('事　　由', f('PrReason'), 1)], 8),
        ([('递交人员', f('PrSubmitMan'), 1), ('递交日期', f('PrSubmitDate'), 1, DAY), ('交通工具', f('PrTransportation'), 1),
          ('附件份数', f('PrAnnexAmount'), 1, 'number:0')], 8),
        ([('银　　行', f('PrBankName'), 2), ('账　　号', f('PrBankNo'), 2)], 8),
        ([('账　　户', f('PrBankAccount'), 3), ('交易货币', '[%s.PrCoin] [%s.PrCoinSign]' % (d, d), 1)], 8),
        ([('备　　注', f('PrRemark'), 4)], 8),
    ]
    body, y = form(rows, 39)
    spec = [(10, 'center', '序号', '[COUNT() + 1]'), (56, 'left', '摘要', '[%s.PrsSummary]' % ls),
            (24, 'center', '日期', '[%s.PrsDate]' % ls), (30, 'left', '发票号码', '[%s.PrsInvoiceNo]' % ls),
            (28, 'right', '金额', '[%s.PrsMoney]' % ls), (32, 'left', '备注', '[%s.PrsMemo]' % ls)]
    lines = lines_table(ls, spec, {2: DAY, 4: MONEY}, {4: '[SUM(%s.PrsMoney)]' % ls}, 'SUM(%s.PrsMoney)' % ls)
    people = signatures(6, [('批准领导', f('PrApproveLeader')), ('部门主管', f('PrDeptHead')), ('财务主管', f('PrCEO')),
                            ('会 计 员', f('PrBookkeeper')), ('出 纳 员', f('PrCashier')), ('审 核 人', f('PrAuditor'))])
    bands = [band('reportTitle', y + 4, head + body)] + lines + [band('summary', 30, people), footer()]
    return template('收支单', bands)


def sign_invoice():
    d, ls = '发票签收列表', '发票签收明细表'
    f = lambda c: '[%s.%s]' % (d, c)
    head = firm_head('发票签收单', d, 'SiCode', 'SiDate', '登记编码：', '制单日期：')
    rows = [
        ([('登记类别', f('SiType'), 1), ('客户名称', f('SiComp'), 2), ('发票份数', f('SiInvoiceAmount'), 1, 'number:0')], 8),
        ([('寄送日期', f('SiDeliveryDate'), 1, DAY), ('回传日期', f('SiFeedbackDate'), 1, DAY), ('递 送 人', f('SiCouriers'), 1),
          ('签 收 人', f('SiRecipient'), 1)], 8),
        ([('责任业务', f('SiSalesman'), 1), ('会计期间', f('SiPeriod'), 1), ('递送结果', f('SiResult'), 2)], 8),
        ([('备　　注', f('SiRemark'), 4)], 8),
    ]
    body, y = form(rows, 39)
    spec = [(9, 'center', '序号', '[COUNT() + 1]'), (26, 'left', '发票号码', '[%s.SisInvNo]' % ls),
            (36, 'left', '单位名称', '[%s.SisInvComp]' % ls), (20, 'center', '日期', '[%s.SisInvDate]' % ls),
            (23, 'right', '金额', '[%s.SisInvMoney]' % ls), (20, 'right', '税额', '[%s.SisInvTax]' % ls),
            (24, 'right', '价税合计', '[%s.SisInvTotal]' % ls), (22, 'left', '备注', '[%s.SisMemo]' % ls)]
    lines = lines_table(ls, spec, {3: DAY, 4: MONEY, 5: MONEY, 6: MONEY},
                        {4: '[SUM(%s.SisInvMoney)]' % ls, 5: '[SUM(%s.SisInvTax)]' % ls, 6: '[SUM(%s.SisInvTotal)]' % ls},
                        'SUM(%s.SisInvTotal)' % ls)
    people = signatures(6, [('递 送 人', f('SiCouriers')), ('签 收 人', f('SiRecipient')), ('制 单 人', f('SiMaker')),
                            ('审 核 人', f('SiAuditor'))])
    bands = [band('reportTitle', y + 4, head + body)] + lines + [band('summary', 30, people), footer()]
    return template('发票签收单', bands)


# ------------------------------------------------------------------ record cards (PrintIDs 0, 3, 4)
def card(title, d, code, code_caption, rows, barcode=None):
    """The row the list or the record window stands on, as a form."""
    head = firm_head(title, d, code, code, code_caption)
    head[-1] = text(100, 31, 80, 6, '打印日期：[new Date().toISOString().substring(0, 10)]', align='right', padding=0.3,
                    fmt='date:yyyy年M月d日')
    body, y = form(rows, 39)
    objs = head + body
    if barcode:
        objs.append({'type': 'barcode', 'symbology': 'code128', 'left': 0, 'top': y + 4, 'width': 70, 'height': 14,
                     'text': '[%s.%s]' % (d, barcode), 'showText': True, 'hideIf': '!%s.%s' % (d, barcode)})
        y += 18
    return template(title, [band('reportTitle', y + 4, objs), footer()])


def goods_card():
    d = '商品明细表'
    f = lambda c: '[%s.%s]' % (d, c)
    rows = [
        ([('商品编号', f('GoodsCode'), 1), ('商品名称', f('GoodsName'), 3)], 8),
        ([('类　　别', f('TypeName'), 1), ('商品规格', f('GoodsSpec'), 1), ('商品型号', f('GoodsModel'), 1), ('商品单位', f('GoodsUnits'), 1)], 8),
        ([('条 形 码', f('GoodsBarcode'), 1), ('安全规范', f('GoodsSafety'), 1), ('默认仓库', f('DefaultDepot'), 1),
          ('商品属性', f('GoodsProperty'), 1)], 8),
        ([('商品重量', f('GoodsWeight'), 1), ('包装尺寸', f('GoodsPacking'), 1), ('税　　率', f('GoodsTax'), 1, 'number:0.##'),
          ('客方编号', f('GoodsClientCode'), 1)], 8),
        ([('最低报价', f('GoodsQLPrice'), 1, MONEY), ('默认报价', f('GoodsQDPrice'), 1, MONEY), ('最高报价', f('GoodsQHPrice'), 1, MONEY),
          ('平 均 价', f('GoodsAvePrice'), 1, MONEY)], 8),
        ([('入 库 价', f('GoodsInPrice'), 1, MONEY), ('出 库 价', f('GoodsOutPrice'), 1, MONEY),
          ('库存上限', f('GoodsUpLimit'), 1, 'number:#,##0.##'), ('库存下限', f('GoodsLowLimit'), 1, 'number:#,##0.##')], 8),
        ([('供 应 商', f('GoodsSupplier'), 2), ('生产厂家', f('GoodsProduct'), 2)], 8),
        ([('备　　注', f('GoodsMemo'), 4)], 40),
    ]
    return card('商品资料卡', d, 'GoodsCode', '商品编号：', rows, barcode='GoodsBarcode')


def counterpart_card(d, title):
    f = lambda c: '[%s.%s]' % (d, c)
    rows = [
        ([('编　　号', f('ClientCode'), 1), ('单位名称', f('ClientName'), 3)], 8),
        ([('类　　别', f('TypeName'), 1), ('等　　级', f('ClientGrade'), 1), ('简　　称', f('ClientAbbr'), 1), ('企业法人', f('ClientLegal'), 1)], 8),
        ([('联 系 人', f('ClientContact'), 1), ('联系电话', f('ClientContactMP'), 1), ('企业电话', f('ClientTel'), 1),
          ('传真号码', f('ClientFax'), 1)], 8),
        ([('电子邮箱', f('ClientEmail'), 2), ('邮政编码', f('ClientZip'), 1), ('交易货币', f('ClientCurrency'), 1)], 8),
        ([('联系地址', f('ClientAddress'), 4)], 8),
        ([('财务首席', f('ClientCFO'), 1), ('财务电话', f('ClientCFOTel'), 1), ('财务手机', f('ClientCFOMP'), 2)], 8),
        ([('开户银行', f('ClientBank'), 2), ('银行账号', f('ClientZh'), 2)], 8),
        ([('税务编号', f('ClientTax'), 2), ('分管部门', f('ClientAdminDept'), 1), ('专管操作员', f('ClientSalesman'), 1)], 8),
        ([('备　　注', f('ClientMemo'), 4)], 40),
    ]
    return card(title, d, 'ClientCode', '编号：', rows)


ITEMS_0014 = [
    (0, 1, '商品清单', 'A', 'goods-list.vrp', goods(), '商品列表的全部商品：编号、名称、类别、规格型号、单位、报价、入库价、供应商及厂家'),
    (3, 1, '客户清单', 'A', 'clients-list.vrp', counterparts('客户明细表', '客户清单'), '客户列表的全部客户：编号、名称、类别、等级、联系人、电话及地址'),
    (4, 1, '供应商清单', 'A', 'suppliers-list.vrp', counterparts('供应商明细表', '供应商清单'),
     '供应商列表的全部供应商：编号、名称、类别、等级、联系人、电话及地址'),
    (0, 2, '商品资料卡', 'B', 'goods-card.vrp', goods_card(), '当前商品的全部资料：编号、名称、规格型号、价格、库存限额、供应商及条形码'),
    (3, 2, '客户资料卡', 'B', 'client-card.vrp', counterpart_card('客户明细表', '客户资料卡'), '当前客户的全部资料：联系方式、地址、财务与银行信息'),
    (4, 2, '供应商资料卡', 'B', 'supplier-card.vrp', counterpart_card('供应商明细表', '供应商资料卡'),
     '当前供应商的全部资料：联系方式、地址、财务与银行信息'),
    (7, 1, '报价查询结果', 'A', 'quotation-search.vrp', document_search('报价查询结果', '报价查询结果', '报价单号', '报价主题'),
     '报价查询的全部结果：每个项目及构件一行，项目金额合计'),
    (19, 1, '合同查询结果', 'A', 'contract-search.vrp', document_search('合同查询结果', '合同查询结果', '合同编号', '合同名称'),
     '合同查询的全部结果：每个项目及构件一行，项目金额合计'),
    (10, 1, '发票签收单', 'A', 'sign-invoice.vrp', sign_invoice(), '发票签收单：签收信息、发票明细、金额税额合计与大写金额及签字'),
    (11, 1, '收付款单', 'A', 'pay-and-rec.vrp', pay_and_rec(), '收款单或付款单：往来单位、银行、收支明细、合计与大写金额及审批签字'),
    (22, 1, '收支查询结果', 'A', 'pay-and-rec-search.vrp', pay_search(), '收支查询的全部结果：每条收支明细一行，收款与付款合计'),
    (24, 1, '单据核销清单', 'A', 'write-offs.vrp', write_offs(), '单据核销的全部单据：单据号码、往来单位、单据日期、状态及核销'),
]
