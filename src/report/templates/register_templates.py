"""The delivered templates of the office registers: one-page forms of the
vehicle use, shipment, contact letter, leave, travel, requisition and sample
registers (each prints the document the screen stands on), a sheet of work
cards and a sheet of labels (every row of the list). Built by
make_templates.py; the helpers come from there."""

from make_templates import text, line, band, template, blank, BLUE, GREY, GRID, W

LIGHT = '#eef2f7'
DATE = 'date:yyyy年M月d日'
DAY = 'date:yyyy-MM-dd'      # in a quarter of the form's width
MONEY = 'number:#,##0.00'


def firm_head(title, ds, code, date, code_caption='单据编号：', date_caption='制单日期：'):
    """The firm's name over the form's title, the number and date beneath."""
    return [
        {'type': 'picture', 'source': 'logo', 'left': 0, 'top': 0, 'width': 12, 'height': 12, 'keepAspect': True},
        text(15, 0, 150, 7, '[企业资料.CoCnName]', size=13, bold=True, color=BLUE, family='Noto Serif CJK SC', padding=0),
        text(15, 7, 150, 5, '地址：[企业资料.CoCnAddress]　电话：[企业资料.CoTel]', size=7.5, color=GREY, padding=0,
             hide=blank('企业资料', 'CoCnAddress', 'CoTel')),
        line(0, 14, W, 0, 0.8, BLUE),
        line(0, 15, W, 0, 0.2, BLUE),
        text(0, 18, W, 11, title, size=18, bold=True, align='center', family='Noto Serif CJK SC'),
        text(0, 31, 100, 6, code_caption + '[%s.%s]' % (ds, code), bold=True, padding=0.3),
        text(100, 31, 80, 6, date_caption + '[%s.%s]' % (ds, date), align='right', padding=0.3, fmt=DATE),
    ]


def cells(top, row, height=8, wrap=False):
    """One row of a form: (caption, value, width in quarters of the page[, format]) cells,
    the caption shaded in its own box, the value beside it."""
    out, x = [], 0.0
    quarter = W / 4
    for cell in row:
        caption, value, quarters = cell[0], cell[1], cell[2]
        fmt = cell[3] if len(cell) > 3 else None
        cw = 20.0
        width = quarter * quarters
        out.append(text(x, top, cw, height, caption, bold=True, align='center', frame='LTRB', fill=LIGHT, size=8.5,
                        wrap=True, padding=0.3))
        out.append(text(x + cw, top, width - cw, height, value, frame='LTRB', fmt=fmt, wrap=wrap or height > 8,
                        valign='top' if height > 8 else 'middle', padding=0.8 if height > 8 else 0.6))
        x += width
    return out


def form(rows, top):
    """Rows of cells one below the other; a row is (cells, height)."""
    objs, y = [], top
    for row, height in rows:
        objs += cells(y, row, height)
        y += height
    return objs, y


def signatures(top, people):
    """The signature boxes: caption above, name below, side by side."""
    width = W / len(people)
    objs = []
    for i, (caption, value) in enumerate(people):
        objs.append(text(i * width, top, width, 7, caption, bold=True, align='center', frame='LTRB', fill=LIGHT, size=8.5))
        objs.append(text(i * width, top + 7, width, 14, value, align='center', frame='LTRB'))
    return objs


def footer():
    return band('pageFooter', 8, [
        line(0, 1, W, 0, 0.2, GRID),
        text(0, 2, 120, 5, '[企业资料.CoCnName]', size=7, color=GREY, padding=0),
        text(120, 2, 60, 5, '制单：[操作员资料.OperatorName]　第 [Page] 页 / 共 [TotalPages] 页', size=7, color=GREY, align='right',
             padding=0),
    ])


def moment(ds, column):
    """A date and time as "2024-06-03 09:30" (empty stays empty)."""
    return '[String(%s.%s || "").substring(0, 16)]' % (ds, column)


def single_form(title, ds, code, date, rows, people, after=None, code_caption='单据编号：'):
    """A one-page form of the document the screen stands on."""
    head = firm_head(title, ds, code, date, code_caption)
    body, y = form(rows, 39)
    body += signatures(y + 4, people)
    bands = [band('reportTitle', y + 27, head + body)]
    if after:
        bands += after
    bands.append(footer())
    return template(title, bands)


# ------------------------------------------------------------------ vehicle use (PrintID 1)
def vehicle_use():
    d = '用车登记表'
    f = lambda c: '[%s.%s]' % (d, c)
    rows = [
        ([('用车类型', f('PCarType'), 1), ('车牌号码', f('PCarPlate'), 1), ('用车部门', f('PCarDept'), 1), ('目 的 地', f('PCarDestination'), 1)], 8),
        ([('计划出车', moment(d, 'PCarBeginFTime'), 2), ('计划回车', moment(d, 'PCarEndFTime'), 2)], 8),
        ([('实际出车', moment(d, 'PCarBeginTime'), 2), ('实际回车', moment(d, 'PCarEndTime'), 2)], 8),
        ([('出车里程', f('PCarBeginMileage'), 1, 'number:#,##0.#'), ('回车里程', f('PCarEndMileage'), 1, 'number:#,##0.#'),
          ('行驶里程', '[%s.PCarEndMileage - %s.PCarBeginMileage]' % (d, d), 1, 'number:#,##0.#'),
          ('行　　程', f('PCarStroke'), 1)], 8),
        ([('燃 油 费', f('PCarFuelCosts'), 1, MONEY), ('路 桥 费', f('PCarRoadToll'), 1, MONEY),
          ('费用合计', '[%s.PCarFuelCosts + %s.PCarRoadToll]' % (d, d), 1, MONEY), ('同 行 人', f('PCarOtherPersonnel'), 1)], 8),
        ([('用车事由', f('PCarSubject'), 4)], 30),
    ]
    people = [('部门经理', f('PCarDeptManager')), ('人事主管', f('PCarHrHead')), ('门卫', f('PCarSecurityGuard')),
              ('制单人', f('PCarMaker')), ('审核人', f('PCarAuditor'))]
    return single_form('用车登记单', d, 'PCarCode', 'PCarDate', rows, people)


# ------------------------------------------------------------------ shipment (PrintID 2)
def shipment():
    d = '货物寄送单明细表'
    f = lambda c: '[%s.%s]' % (d, c)

    def party(x, caption, side):
        p = lambda c: f('Send%s%s' % (side, c))
        w = 88
        objs = [text(x, 0, w, 7, caption, bold=True, color='#ffffff', fill=BLUE, padding=1)]
        lines = [('单　　位', p('Comp')), ('联 系 人', p('Person') + '　手机：' + p('Mobile')), ('电　　话', p('Tel')),
                 ('地　　址', p('Address')), ('城　　市', p('City') + '　' + p('Province') + '　' + p('Country')),
                 ('邮政编码', p('Zip'))]
        y = 7
        for cap, value in lines:
            height = 11 if cap == '地　　址' else 7
            objs.append(text(x, y, 18, height, cap, bold=True, align='center', frame='LTRB', fill=LIGHT, size=8.5))
            objs.append(text(x + 18, y, w - 18, height, value, frame='LTRB', wrap=height > 7, valign='top' if height > 7 else 'middle',
                             padding=0.8 if height > 7 else 0.6))
            y += height
        return objs, y

    head = firm_head('货物寄送单', d, 'SendCode', 'SendDate')
    sender, y1 = party(0, '寄件人', 'Jj')
    recipient, _ = party(92, '收件人', 'Sj')
    top = 40
    parties = [dict(o, top=o['top'] + top) for o in sender + recipient]
    y = top + y1 + 4
    rows = [
        ([('寄送方式', f('SendType'), 1), ('快递公司', f('SendComp'), 1), ('运单号码', f('SendNo'), 2)], 8),
        ([('寄送物品', f('SendGoods'), 2), ('数　　量', f('SendNumber'), 1, 'number:#,##0.##'),
          ('单　　价', f('SendPrice'), 1, MONEY)], 8),
        ([('运　　费', f('SendShipping'), 1, MONEY), ('保 价 费', f('SendPremiums'), 1, MONEY), ('说　　明', f('SendRemark'), 2)], 8),
        ([('备　　注', f('SendMemo'), 4)], 20),
    ]
    body, y = form(rows, y)
    barcode = [text(0, y + 4, 40, 6, '运单条码：', color=GREY, padding=0.3),
               {'type': 'barcode', 'symbology': 'code128', 'left': 20, 'top': y + 4, 'width': 70, 'height': 14,
                'text': f('SendNo'), 'showText': True, 'hideIf': '!%s.SendNo' % d}]
    people = signatures(y + 22, [('寄件人签字', ''), ('收件人签字', ''), ('制单人', f('SendMaker')), ('审核人', f('SendAuditor'))])
    bands = [band('reportTitle', y + 45, head + parties + body + barcode + people), footer()]
    return template('货物寄送单', bands)


# ------------------------------------------------------------------ contact letter (PrintID 8)
def contact_letter():
    d = '联络函'
    f = lambda c: '[%s.%s]' % (d, c)
    rows = [
        ([('联络类别', f('CLType'), 1), ('发函部门', f('CLfhDepart'), 1), ('收函部门', f('CLshDepart'), 2)], 8),
        ([('主　　题', f('CLTheme'), 4)], 8),
        ([('联络内容', f('CLSubject'), 4)], 70),
        ([('处理措施', f('CLMeasure'), 4)], 40),
        ([('处理结果', f('CLResult'), 4)], 10),
    ]
    people = [('发函人', f('CLMaker')), ('审核人', f('CLAuditor')), ('审核日期', f('CLAuditDate')), ('收函部门签收', '')]
    t = single_form('联　络　函', d, 'CLCode', 'CLDate', rows, people, code_caption='函件编号：')
    # The audit date as a date.
    for o in t['bands'][0]['objects']:
        if o.get('text') == f('CLAuditDate'):
            o['format'] = DATE
    return t


# ------------------------------------------------------------------ leave and travel (PrintIDs 14, 15)
def leave_or_travel(title, d, p, type_caption, begin, end, code_caption):
    f = lambda c: '[%s.%s%s]' % (d, p, c)
    rows = [
        ([('职工编号', f('CardID'), 1), ('职工姓名', f('Name'), 1), ('所属部门', f('Dept'), 1), ('职　　务', f('Position'), 1)], 8),
        ([('入职日期', f('JoinDate'), 1, DAY), ('年　　龄', f('Age'), 1, 'number:0'), (type_caption, f('Type'), 1),
          ('证明文件', f('Documents'), 1)], 8),
        ([(begin, moment(d, p + 'BeginTime'), 2), (end, moment(d, p + 'EndTime'), 2)], 8),
        ([('天　　数', f('DayAmount'), 1, 'number:0.#'), ('小 时 数', f('HourAmount'), 1, 'number:0.#'), ('申 请 人', f('Applicant'), 2)], 8),
        ([('事　　由', f('Subject'), 4)], 45),
        ([('工作交接', f('Handover'), 4)], 35),
    ]
    people = [('部门主管', f('DeptHead')), ('部门经理', f('DeptManager')), ('人事经理', f('HRManager')), ('总 经 理', f('GeneralManager')),
              ('审核人', f('Auditor'))]
    return single_form(title, d, p + 'Code', p + 'Date', rows, people, code_caption=code_caption)


# ------------------------------------------------------------------ requisition (PrintID 16)
def requisition():
    d, ls = '物料申购列表', '物料申购明细表'
    f = lambda c: '[%s.%s]' % (d, c)
    # The captions of the requisition screen; the date at the top is the
    # requisition's own date, the date it was entered stands beside its maker.
    head = firm_head('物料申购单', d, 'SlCode', 'SlPurchaseDate', '申购编码：', '申购日期：')
    rows = [
        ([('申购类别', f('SlType'), 1), ('申购部门', f('SlDept'), 1), ('需求日期', f('SlRequiredDate'), 1, DAY),
          ('会计期间', f('SlPeriod'), 1)], 8),
        ([('申购结果', f('SlResult'), 1), ('备　　注', f('SlRemark'), 3)], 8),
        ([('制 单 人', f('SlMaker'), 1), ('制单日期', f('SlDate'), 1, DAY), ('审核日期', f('SlAuditDate'), 2, DAY)], 8),
    ]
    body, y = form(rows, 39)
    spec = [(9, 'center', '序号'), (20, 'left', '物料编码'), (32, 'left', '名称'), (27, 'left', '规格型号'), (10, 'center', '单位'),
            (15, 'right', '数量'), (17, 'right', '单价'), (20, 'right', '金额'), (30, 'left', '供应商')]
    row_text = ['[COUNT() + 1]', '[%s.SlsGoodsCode]' % ls, '[%s.SlsGoodsName]' % ls,
                '[%s.SlsGoodsSpec] [%s.SlsGoodsModel]' % (ls, ls), '[%s.SlsGoodsUnits]' % ls, '[%s.SlsAmount]' % ls,
                '[%s.SlsPrice]' % ls, '[%s.SlsMoney]' % ls, '[%s.SlsSupplier]' % ls]
    formats = {5: 'number:#,##0.##', 6: MONEY, 7: MONEY}
    header, cells_, x = [], [], 0.0
    for i, (w, align, caption) in enumerate(spec):
        header.append(text(x, 0, w, 7.5, caption, bold=True, align='center', frame='LTRB', fill=BLUE, size=8.5,
                           color='#ffffff'))
        o = text(x, 0, w, 6.5, row_text[i], align=align, frame='LTRB', wrap=True, stretch='band', size=8.5)
        if i in formats:
            o['format'] = formats[i]
        cells_.append(o)
        x += w
    total = [text(0, 0, 130, 7, '合　计', bold=True, align='right', frame='LTRB', fill=LIGHT),
             text(130, 0, 20, 7, '[SUM(%s.SlsMoney)]' % ls, bold=True, align='right', frame='LTRB', fill=LIGHT, fmt=MONEY),
             text(150, 0, 30, 7, '', frame='LTRB', fill=LIGHT)]
    # The amount in capitals below the lines.
    total += [text(0, 7, 30, 7, '金额大写', bold=True, align='center', frame='LTRB'),
              text(30, 7, 150, 7, '[FloatToCnMoney(SUM(%s.SlsMoney))]' % ls, bold=True, frame='LTRB')]
    people = signatures(6, [('部门主管', f('SlDeptHead')), ('部门经理', f('SlDeptManager')), ('人事经理', f('SlHRManager')),
                            ('总 经 理', f('SlGeneralManager')), ('审核人', f('SlAuditor'))])
    bands = [
        band('reportTitle', y + 4, head + body),
        band('columnHeader', 7.5, header, dataset=ls),
        band('masterData', 6.5, cells_, dataset=ls),
        band('dataFooter', 14, total, dataset=ls),
        band('summary', 30, people),
        footer(),
    ]
    return template('物料申购单', bands)


# ------------------------------------------------------------------ sample (PrintID 20)
def sample():
    d = '样品需求列表'
    f = lambda c: '[%s.%s]' % (d, c)
    rows = [
        ([('样品类别', f('SpType'), 1), ('客户单位', f('SpComp'), 3)], 8),
        ([('需求日期', f('SpRequiredDate'), 1, DAY), ('制作日期', f('SpCreationDate'), 1, DAY), ('跟 进 人', f('FollowUpMan'), 2)], 8),
        ([('商品编码', f('SpGoodsCode'), 1), ('商品名称', f('SpGoodsName'), 3)], 8),
        ([('规　　格', f('SpGoodsSpec'), 1), ('型　　号', f('SpGoodsModel'), 1), ('单　　位', f('SpGoodsUnits'), 1),
          ('数　　量', f('SpAmount'), 1, 'number:#,##0.##')], 8),
        ([('单　　价', f('SpPrice'), 1, MONEY), ('金　　额', f('SpMoney'), 1, MONEY), ('申请部门', f('SpApplicantDept'), 1),
          ('申 请 人', f('SpApplicant'), 1)], 8),
        ([('生产部门', f('SpProductionDept'), 2), ('制 作 人', f('SpProducer'), 2)], 8),
        ([('样品说明', f('SpDirections'), 4)], 35),
        ([('客户要求', f('SpDemand'), 4)], 45),
    ]
    people = [('申 请 人', f('SpApplicant')), ('制 作 人', f('SpProducer')), ('制单人', f('SpMaker')), ('审核人', f('SpAuditor'))]
    return single_form('样品需求单', d, 'SpCode', 'SpDate', rows, people, code_caption='样品单号：')


# ------------------------------------------------------------------ work cards (PrintID 13)
def work_cards():
    """Cards of 85.6 × 54 mm, two across and four down an A4 page."""
    d = '工卡列表'
    f = lambda c: '[%s.%s]' % (d, c)
    cw, ch = 85.6, 54
    objs = [
        {'type': 'rect', 'left': 0, 'top': 0, 'width': cw, 'height': ch, 'frameWidth': 0.3, 'frameColor': GRID},
        {'type': 'rect', 'left': 0, 'top': 0, 'width': cw, 'height': 11, 'frameWidth': 0, 'frameColor': BLUE, 'fill': BLUE},
        {'type': 'picture', 'source': 'logo', 'left': 2, 'top': 1.5, 'width': 8, 'height': 8, 'keepAspect': True},
        text(11, 1, cw - 12, 5.5, '[企业资料.CoCnName]', size=9, bold=True, color='#ffffff', padding=0, valign='middle'),
        text(11, 6, cw - 12, 4, '工　作　证', size=7, color='#dfe6ef', padding=0, valign='middle'),
        {'type': 'rect', 'left': 3, 'top': 14, 'width': 21, 'height': 27, 'frameWidth': 0.2, 'frameColor': GRID, 'fill': '#f4f6f8'},
        text(3, 14, 21, 27, '照片', size=7, color=GREY, align='center'),
        {'type': 'picture', 'source': 'field', 'field': d + '.EadPhoto', 'left': 3, 'top': 14, 'width': 21, 'height': 27,
         'keepAspect': True},
        text(27, 13.5, 56, 8, f('EadName'), size=14, bold=True, family='Noto Serif CJK SC', padding=0),
        text(27, 22, 14, 5, '编　号', size=7, color=GREY, padding=0),
        text(41, 22, 42, 5, f('EadCardID'), size=8.5, bold=True, padding=0),
        text(27, 27, 14, 5, '部　门', size=7, color=GREY, padding=0),
        text(41, 27, 42, 5, f('EadDept'), size=8.5, padding=0),
        text(27, 32, 14, 5, '职　务', size=7, color=GREY, padding=0),
        text(41, 32, 42, 5, f('EadPosition'), size=8.5, padding=0),
        text(27, 37, 14, 5, '入　职', size=7, color=GREY, padding=0),
        text(41, 37, 42, 5, f('EadJoinDate'), size=8.5, padding=0, fmt=DATE),
        {'type': 'barcode', 'symbology': 'code128', 'left': 3, 'top': 43, 'width': 52, 'height': 9.5, 'text': f('EadCardID'),
         'showText': False, 'hideIf': '!%s.EadCardID' % d},
        text(57, 45, 27, 4, f('EadMobile'), size=6.5, color=GREY, align='right', padding=0),
        text(57, 49, 27, 4, '[企业资料.CoTel]', size=6.5, color=GREY, align='right', padding=0),
    ]
    bands = [band('masterData', 60, objs, dataset=d, columns=2)]
    t = template('工作证', bands)
    t['page']['margins'] = [15, 15, 15, 15]
    return t


# ------------------------------------------------------------------ labels (PrintID 12)
def labels():
    """Labels of 88 × 40 mm, two across and six down an A4 page: the first
    text large with its Code 128 barcode, the next texts, a date and a number."""
    d = '标签列表'
    f = lambda c: '[%s.%s]' % (d, c)
    lw, lh = 88, 40
    objs = [
        {'type': 'rect', 'left': 0, 'top': 0, 'width': lw, 'height': lh, 'frameWidth': 0.25, 'frameColor': GRID},
        text(3, 2, lw - 6, 7, f('LbText01'), size=12, bold=True, padding=0),
        text(3, 9, lw - 6, 5, f('LbText02'), size=9, padding=0),
        text(3, 14, 50, 5, f('LbText03'), size=8, padding=0, color=GREY),
        text(53, 14, lw - 56, 5, f('LbText04'), size=8, padding=0, color=GREY, align='right'),
        text(3, 19, 50, 5, f('LbText05'), size=8, padding=0),
        text(53, 19, lw - 56, 5, f('LbDate01'), size=8, padding=0, align='right', fmt=DATE),
        {'type': 'barcode', 'symbology': 'code128', 'left': 3, 'top': 25, 'width': 55, 'height': 13, 'text': f('LbText01'),
         'showText': True, 'hideIf': '!%s.LbText01' % d},
        text(60, 26, lw - 63, 6, f('LbNumber01'), size=12, bold=True, padding=0, align='right', fmt='number:#,##0.##'),
        text(60, 32, lw - 63, 5, f('LbText06'), size=7.5, padding=0, align='right', color=GREY),
    ]
    bands = [band('masterData', 44, objs, dataset=d, columns=2)]
    t = template('标签', bands)
    t['page']['margins'] = [15, 12, 15, 12]
    return t


ITEMS_0011 = [
    (1, 1, '用车登记单', 'A', 'vehicle-use.vrp', vehicle_use(), '用车登记单：用车类型、车牌、出回车时间与里程、费用、事由及签字'),
    (2, 1, '货物寄送单', 'A', 'shipment.vrp', shipment(), '货物寄送单：寄件人与收件人、物品、运费及运单号条码'),
    (8, 1, '联络函', 'A', 'contact-letter.vrp', contact_letter(), '联络函：发函与收函部门、主题、内容、处理措施与结果'),
    (12, 1, '标签（每页 12 张）', 'A', 'labels.vrp', labels(), '88×40 毫米标签，每页两列六行：首行文本及其条码、其余文本、日期与数字'),
    (13, 1, '工作证（每页 8 张）', 'A', 'work-cards.vrp', work_cards(), '85.6×54 毫米工作证，每页两列四行：照片、姓名、编号、部门、职务及编号条码'),
    (14, 1, '请假单', 'A', 'leave.vrp',
     leave_or_travel('请　假　单', '请假登记表', 'L', '假期类别', '请假始于', '请假止于', '请假单号：'), '请假单：职工信息、假期类别、起止时间、事由、交接及审批签字'),
    (15, 1, '出差申请单', 'A', 'travel.vrp',
     leave_or_travel('出差申请单', '出差申请列表', 'T', '出差类别', '出差始于', '出差止于', '申请单号：'), '出差申请单：职工信息、出差类别、起止时间、事由、交接及审批签字'),
    (16, 1, '物料申购单', 'A', 'requisition.vrp', requisition(), '物料申购单：申购信息、物料明细、合计与大写金额及审批签字'),
    (20, 1, '样品需求单', 'A', 'sample.vrp', sample(), '样品需求单：客户、商品、数量金额、制作信息、样品说明与客户要求'),
]
